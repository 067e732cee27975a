// Vertex stage of ground shadows of figures posed on the GPU: the posed vertex projected along
// the fixed slanted light onto the ground, 5 units above the drawn terrain, back into the
// figure's own space; sums and products in the order the CPU's projection takes them (PRECISE
// keeps the compiler to it), so both lay a shadow on the same pixels. Parameters: 0 the
// figure's translation and the shadow's strength, 1 to 3 its rotation times scale (columns),
// 4 to 7 the inverse of its transform, 8 the part's anchor and the shadow's alpha, 9 a fixed
// ground (x non-zero: its height in y). u_stage_tex0 holds the terrain's 256 x 256 heights,
// each texel a float's four bytes.
float terrain_height(int u, int v) {
    uvec4 b = uvec4(texelFetch(u_stage_tex0, ivec2(u, v), 0) * 255.0 + 0.5);
    return uintBitsToFloat(b.r | (b.g << 8) | (b.b << 16) | (b.a << 24));
}
float grid(float c) {
    PRECISE float u = c / 100.0;
    return isnan(u) ? 0.0 : clamp(u, 0.0, 254.0);
}
// On the two flat triangles each 100-unit cell is drawn with (split from its (0, 0) corner to
// its (1, 1) corner).
float drawn_height(float x, float y) {
    float u = grid(x), v = grid(y);
    float tu = trunc(u), tv = trunc(v);
    int i = int(tu), j = int(tv);
    PRECISE float fu = u - tu, fv = v - tv;
    float h = terrain_height(i, j), h11 = terrain_height(i + 1, j + 1);
    if (fu >= fv) {
        float h10 = terrain_height(i + 1, j);
        PRECISE float upper = (h + fu * (h10 - h)) + fv * (h11 - h10);
        return upper;
    }
    float h01 = terrain_height(i, j + 1);
    PRECISE float lower = (h + fv * (h01 - h)) + fu * (h11 - h01);
    return lower;
}
void skin_stage(inout vec3 position, inout vec3 normal, inout vec4 color, inout vec2 uv) {
    vec4 tk = skin_param(0), anchor = skin_param(8), ground = skin_param(9);
    vec3 t = tk.xyz, l0 = skin_param(1).xyz, l1 = skin_param(2).xyz, l2 = skin_param(3).xyz;
    mat4 inv = mat4(skin_param(4), skin_param(5), skin_param(6), skin_param(7));
    PRECISE vec3 p = t + ((l0 * position.x + l1 * position.y) + l2 * position.z);
    PRECISE vec3 a = t + ((l0 * anchor.x + l1 * anchor.y) + l2 * anchor.z);
    PRECISE vec3 d = p - a;
    // As the CPU: a point far above its anchor casts as if 1000 above it, never to infinity.
    float lift = min(d.z, 1000.0);
    PRECISE float x = a.x + tk.w * (d.x + (lift * (d.x + 2000.0)) / (lift - 4000.0));
    PRECISE float y = a.y + tk.w * d.y;
    PRECISE float z = (ground.x != 0.0 ? ground.y : drawn_height(x, y)) + 5.0;
    PRECISE vec4 back = (inv[0] * x + inv[1] * y) + (inv[2] * z + inv[3]);
    position = back.xyz;
    normal = vec3(0.0, 0.0, 1.0);
    color = vec4(1.0, 1.0, 1.0, anchor.w);
}
