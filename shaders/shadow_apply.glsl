// The pass after the shadow meshes: its blend state multiplies the scene colour by the
// darkness they left in alpha and resets alpha to 1, so a pixel is darkened once.
vec4 ext_fragment(vec4 base) {
    return vec4(0.0, 0.0, 0.0, 1.0);
}
