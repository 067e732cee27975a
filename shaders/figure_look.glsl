// Vertex stage of figures posed on the GPU: the vertex colour and moving UVs the CPU would have
// written. Parameters: 0 the lit colour and alpha (or the flat colour), 1 the level tint and
// the kind (0 lit, 1 flat), 2 the UV shift, 3 to 5 the figure's rotation (columns). A lit
// vertex takes the fixed slanted light on its normal turned into the world, never below 0.2.
void skin_stage(inout vec3 position, inout vec3 normal, inout vec4 color, inout vec2 uv) {
    vec4 look = skin_param(0), level = skin_param(1);
    uv -= skin_param(2).xy;
    if (level.w == 0.0) {
        vec3 n = mat3(skin_param(3).xyz, skin_param(4).xyz, skin_param(5).xyz) * normal;
        float light = max((1.3 * n.x + 0.0 * n.y + 2.0 * n.z) * 0.8 + 0.4, 0.2);
        color = vec4(min(look.rgb * light, vec3(1.0)) * level.rgb, look.a);
    } else {
        color = look;
    }
}
