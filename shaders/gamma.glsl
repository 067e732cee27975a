// Gamma pass of the reduced 3D image: the small image, scaled up over the whole window, drawn
// opaque. Image targets hold linear colour and the renderer encodes the window to sRGB once at
// its end, so the colour is handed on as it is; encoding it here as well would brighten it.
uniform sampler2D u_image;

vec4 ui_fragment(vec2 uv, vec4 color) {
    return vec4(texture(u_image, uv).rgb, 1.0);
}
