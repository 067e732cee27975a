// Gamma pass of the reduced 3D image: the small image, scaled up over the whole window, drawn
// opaque. Image targets hold linear colour and the renderer encodes the window to sRGB once at
// its end, so the colour is handed on as it is; encoding it here as well would brighten it.
//
// Where the renderer would smooth the view's edges in a pass of its own (a software
// rasteriser), the small image is drawn with one sample and smoothed here, on the enlarged
// pixels, so the window's pixels are shaded once: ENLARGE_SMOOTH 1 fetches the four
// neighbours, 2 (fine derivatives) takes the neighbour inside the pixel's 2x2 quad from the
// derivatives and fetches the two outside it. Where a neighbour's luma stands off the pixel's,
// the pixel blends toward the neighbours' mean, by the same rule and steps (for linear values)
// as the renderer's own smoothing. Neighbours are one window pixel away, found through the
// derivatives of the image coordinate, so the rule holds at any scale and row order.
uniform sampler2D u_image;

#if defined(ENLARGE_SMOOTH)
const vec3 LUMA = vec3(0.299, 0.587, 0.114);

vec4 ui_fragment(vec2 uv, vec4 color) {
    vec3 c = texture(u_image, uv).rgb;
    float lm = dot(c, LUMA);
#if ENLARGE_SMOOTH == 2
    // The partner lies `toward` (+1 or -1 pixels) on each axis; the fetched pair on the far side.
    vec2 odd = vec2(ivec2(gl_FragCoord.xy) & 1);
    vec2 toward = vec2(dFdxFine(odd.x), dFdyFine(odd.y)) * (1.0 - 2.0 * odd);
    vec3 px = c + toward.x * dFdxFine(c), py = c + toward.y * dFdyFine(c);
    vec3 h = texture(u_image, uv - toward.x * dFdxFine(uv)).rgb;
    vec3 v = texture(u_image, uv - toward.y * dFdyFine(uv)).rgb;
    vec4 luma = vec4(dot(px, LUMA), dot(py, LUMA), dot(h, LUMA), dot(v, LUMA));
    vec3 sum = px + py + h + v;
#else
    vec2 dx = dFdx(uv), dy = dFdy(uv);
    vec3 e = texture(u_image, uv + dx).rgb, w = texture(u_image, uv - dx).rgb;
    vec3 n = texture(u_image, uv + dy).rgb, s = texture(u_image, uv - dy).rgb;
    vec4 luma = vec4(dot(e, LUMA), dot(w, LUMA), dot(n, LUMA), dot(s, LUMA));
    vec3 sum = e + w + n + s;
#endif
    vec4 off = abs(luma - lm);
    float contrast = max(max(off.x, off.y), max(off.z, off.w));
    float edge = max(1.0 / 64.0, lm / 4.0);
    // A full blend is the mean of the five: the pixel keeps a fifth.
    return vec4(mix(c, 0.25 * sum, 0.8 * smoothstep(edge, 3.0 * edge, contrast)), 1.0);
}
#else
vec4 ui_fragment(vec2 uv, vec4 color) {
    return vec4(texture(u_image, uv).rgb, 1.0);
}
#endif
