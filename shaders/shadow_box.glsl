// Vertex stage of the one pass that applies a figure's cast shadows: a corner of the unit cube
// stretched over the world's box where they land, then taken back into the figure's own space
// as the casts are. Parameters: 0 and 1 the box's low and high corners, 2 to 5 the inverse of
// the figure's transform.
void skin_stage(inout vec3 position, inout vec3 normal, inout vec4 color, inout vec2 uv) {
    vec3 lo = skin_param(0).xyz, hi = skin_param(1).xyz;
    mat4 inv = mat4(skin_param(2), skin_param(3), skin_param(4), skin_param(5));
    position = (inv * vec4(mix(lo, hi, position), 1.0)).xyz;
    normal = vec3(0.0, 0.0, 1.0);
    color = vec4(1.0);
}
