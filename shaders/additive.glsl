// The mix sparkles: the texture tinted by the material's colour and added to what is on the
// screen. Alpha 0 leaves the target's alpha as it was under the material's blend state.
uniform sampler2D tex;
uniform vec4 color;

vec4 ui_fragment(vec2 uv, vec4 white) {
    return vec4(texture(tex, uv).rgb * color.rgb, 0.0);
}
