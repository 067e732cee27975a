// Gamma pass of the reduced 3D image: the small image, scaled up over the whole window, drawn
// opaque. Image targets hold linear colour and the renderer encodes the window to sRGB once at
// its end, so the colour is handed on as it is; encoding it here as well would brighten it.
//
// Where the renderer would smooth the view's edges in a pass of its own (a software
// rasteriser), the small image is drawn with one sample and smoothed here, on the enlarged
// pixels, so the window's pixels are shaded once. Where a neighbour's luma stands off the
// pixel's, the pixel blends toward the neighbours' mean, with the steps (for linear values) of
// the renderer's own smoothing. ENLARGE_SMOOTH 2 (fine derivatives) takes the neighbours inside
// the pixel's 2x2 quad from the derivatives and fetches nothing more; 1 fetches the four
// neighbours, one window pixel away through the derivatives of the image coordinate.
uniform sampler2D u_image;

#if defined(ENLARGE_SMOOTH)
const vec3 LUMA = vec3(0.299, 0.587, 0.114);

vec4 ui_fragment(vec2 uv, vec4 color) {
    vec3 c = texture(u_image, uv).rgb;
    float lm = dot(c, LUMA);
#if ENLARGE_SMOOTH == 2
    // The quad's other three pixels from the derivatives: `toward` is +1 or -1 pixels on each
    // axis, the diagonal the x partner's y partner. A texel fetch is the dearest thing this
    // rasteriser does and this pass shades every window pixel, so no fetch is added. Luma is
    // linear in the colour, so the partners' lumas stand off the pixel's by the luma's own
    // derivatives, and the partners' sum is written out: the same values with fewer steps on
    // every window pixel.
    vec2 odd = vec2(ivec2(gl_FragCoord.xy) & 1);
    vec2 toward = vec2(dFdxFine(odd.x), dFdyFine(odd.y)) * (1.0 - 2.0 * odd);
    float across = toward.x * toward.y;
    vec3 dx = dFdxFine(c), dy = dFdyFine(c);
    vec3 sum = 4.0 * c + 2.0 * (toward.x * dx + toward.y * dy) + across * dFdyFine(dx);
    float lx = dFdxFine(lm), ly = dFdyFine(lm);
    vec4 off = abs(vec4(lx, ly, toward.x * lx + toward.y * ly + across * dFdyFine(lx), 0.0));
    // The quad's mean is the same for its four pixels: blended less, an edge keeps its steps.
    const float BLEND = 0.6;
#else
    vec2 dx = dFdx(uv), dy = dFdy(uv);
    vec3 e = texture(u_image, uv + dx).rgb, w = texture(u_image, uv - dx).rgb;
    vec3 n = texture(u_image, uv + dy).rgb, s = texture(u_image, uv - dy).rgb;
    vec4 off = abs(vec4(dot(e, LUMA), dot(w, LUMA), dot(n, LUMA), dot(s, LUMA)) - lm);
    vec3 sum = e + w + n + s;
    const float BLEND = 0.8;  // a full blend is the mean of the five: the pixel keeps a fifth
#endif
    float contrast = max(max(off.x, off.y), max(off.z, off.w));
    float edge = max(1.0 / 64.0, lm / 4.0);
    return vec4(mix(c, 0.25 * sum, BLEND * smoothstep(edge, 3.0 * edge, contrast)), 1.0);
}
#else
vec4 ui_fragment(vec2 uv, vec4 color) {
    return vec4(texture(u_image, uv).rgb, 1.0);
}
#endif
