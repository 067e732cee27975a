// Ground-shadow meshes: write how dark the ground gets into the target's alpha. Blended by
// minimum into alpha only, so overlapping shadows are never darker than the darkest one.
// A textured shadow casts only where its texture draws; texels between 0.35 and 0.65
// fade the shadow out instead of cutting it hard.
vec4 ext_fragment(vec4 base) {
    float a = clamp(base.a, 0.0, 1.0);
    if (has_uv() && has_base_texture()) {
        float t = sample_base_lod0(base_uv()).a;
        if (t <= 0.35) discard;
        a = clamp(a / t, 0.0, 1.0) * clamp((t - 0.35) / 0.3, 0.0, 1.0);
    }
    if (a <= 0.002) discard;
    return vec4(0.0, 0.0, 0.0, 1.0 - a);
}
