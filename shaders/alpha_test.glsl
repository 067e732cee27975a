// Alpha-tested map objects: texels at or below a quarter alpha are cut, the rest is drawn
// blended with its own alpha and still writes depth. No lighting (the materials are unlit);
// fog and emission as the standard material applies them.
vec4 ext_fragment(vec4 base) {
    if (base.a <= 0.25) discard;
    return standard_post(base);
}
