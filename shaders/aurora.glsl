// The aurora's sky curtains, both stages in one source: compiled once with VERTEX defined and
// once with FRAGMENT. Folds travel along each ribbon in the vertex stage; the fragment stage
// draws a rippling fringe, soft rays and twinkling specks, coloured from green at the foot to
// rose high up, and fades where a fold turns edge-on, near the camera and at the ribbon's ends.
// Uniforms: u_p (hue offset, speed, mote share, brightness), u_q.x (camera-to-hero distance),
// u_time (wrapped seconds). uv0 is (distance along, height above the foot) in world units,
// uv1 (share along, share up).

#ifdef VERTEX
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv0;
layout(location = 3) in vec2 a_uv1;
uniform mat4 u_model;
uniform mat4 u_view;
uniform mat4 u_proj;
uniform vec4 u_p;
uniform float u_time;
out vec3 v_normal;
out vec3 v_eye;    // world position to camera
out float v_depth; // distance in front of the camera along its view axis
out vec2 v_uv;
out vec2 v_uv1;

void main() {
    float t = u_time * u_p.y;
    float s = a_uv0.x;
    float up = a_uv1.y;
    vec3 amp = vec3(120.0, 30.0 * (0.6 + 0.4 * up), 90.0 * up);
    vec3 k = vec3(0.0042, 0.011, 0.0026);
    vec3 phase = s * k + vec3(-0.21, 0.33, 0.12) * t;
    float f = dot(amp, sin(phase));
    float df = dot(amp * k, cos(phase));
    vec2 n = a_normal.xy;
    vec4 world = u_model * vec4(a_position + vec3(n * f, 0.0), 1.0);
    vec2 bent = n - vec2(n.y, -n.x) * df;
    bent = dot(bent, bent) > 1e-12 ? normalize(bent) : n;
    v_normal = transpose(inverse(mat3(u_model))) * vec3(bent, 0.0);
    // The camera's position and its local z axis (pointing back towards the viewer).
    mat4 cam = inverse(u_view);
    v_eye = cam[3].xyz - world.xyz;
    v_depth = dot(v_eye, cam[2].xyz);
    v_uv = a_uv0;
    v_uv1 = a_uv1;
    gl_Position = u_proj * u_view * world;
}
#endif

#ifdef FRAGMENT
uniform vec4 u_p;
uniform vec4 u_q;
uniform float u_time;
in vec3 v_normal;
in vec3 v_eye;
in float v_depth;
in vec2 v_uv;
in vec2 v_uv1;
out vec4 o_color;

float hash(vec2 v) { return fract(sin(dot(v, vec2(127.1, 311.7))) * 43758.5453); }

float noise(vec2 v) {
    vec2 i = floor(v);
    vec2 f = fract(v);
    vec2 w = f * f * (3.0 - 2.0 * f);
    float a = hash(i), b = hash(i + vec2(1.0, 0.0));
    float c = hash(i + vec2(0.0, 1.0)), d = hash(i + vec2(1.0, 1.0));
    return mix(mix(a, b, w.x), mix(c, d, w.x), w.y);
}

// Three soft octaves only, so nothing turns grainy.
float fbm(vec2 v) {
    float sum = 0.0;
    float weight = 0.5;
    for (int i = 0; i < 3; ++i) {
        sum += weight * noise(v);
        v = v * 2.03 + vec2(1.7, 9.2);
        weight *= 0.5;
    }
    return sum / 0.875;
}

// Green, blue, violet, rose and back to green over one unit of h.
vec3 tint(float h) {
    const vec3 G = vec3(0.15, 1.0, 0.45), B = vec3(0.2, 0.5, 1.0), V = vec3(0.6, 0.15, 1.0), R = vec3(1.0, 0.25, 0.65);
    float x = 4.0 * fract(h);
    if (x < 1.0) return mix(G, B, x);
    if (x < 2.0) return mix(B, V, x - 1.0);
    if (x < 3.0) return mix(V, R, x - 2.0);
    return mix(R, G, x - 3.0);
}

// smoothstep falling from 1 at `a` to 0 at `b` (a < b): GLSL leaves reversed edges undefined.
float fall(float a, float b, float x) { return 1.0 - smoothstep(a, b, x); }

// At most one twinkling speck per unit cell of g, lit in `share` of the cells.
float specks(vec2 g, float seed, float share, float now) {
    vec2 c = floor(g);
    float r = hash(c + vec2(seed, 5.0));
    if (r < 1.0 - share) return 0.0;
    vec2 at = vec2(0.5) + (vec2(hash(c + 1.3), hash(c + 4.1)) - 0.5) * 0.6;
    float d = length(fract(g) - at);
    float twinkle = pow(0.5 + 0.5 * sin(now * (0.4 + 0.8 * r) + 60.0 * r), 6.0);
    return (fall(0.0, 0.12, d) * 0.6 + 0.4 * exp(-30.0 * d * d)) * twinkle;
}

void main() {
    float now = u_time;
    float t = now * u_p.y;
    float s = v_uv.x;
    float along = v_uv1.x, up = v_uv1.y;

    // The lower edge ripples along the curtain; the glow fades in over 200 units.
    float z = v_uv.y - 70.0 * noise(vec2(s * 0.005 + t * 0.04, 1.0));
    float rise = smoothstep(0.0, 200.0, z);
    float zp = max(z, 0.0);
    float top = fall(0.35, 1.0, up);
    float ends = smoothstep(0.0, 0.22, along) * fall(0.78, 1.0, along);

    float fine = fbm(vec2(s / 38.0 + t * 0.22, zp / 650.0 - t * 0.05));
    float broad = fbm(vec2(s / 300.0 - t * 0.05, 3.0 + t * 0.02));
    float rays = mix(0.06, 1.0, smoothstep(0.35, 0.8, fine)) * (0.1 + 0.9 * smoothstep(0.25, 0.75, broad));
    float big = smoothstep(0.2, 0.8, noise(vec2(s / 1500.0 + t * 0.02, 11.0)));
    float glow = rise * top * (exp(-zp / 260.0) * (0.5 + 0.5 * broad) + 1.2 * rays * exp(-zp / 1300.0)) *
                 (0.35 + 0.9 * big);

    float hn = noise(vec2(s * 0.0015 + t * 0.01, 7.0)) - 0.5;
    vec3 col = tint(u_p.x + 0.75 * smoothstep(0.0, 450.0, zp) + 0.25 * hn);
    vec3 c = col * glow;
    float air = rise * top;
    c += mix(vec3(0.9, 0.95, 1.0), col, 0.3) * specks(vec2(s, zp) / 45.0, 3.1, 0.05, now) * air * 1.5;
    c += mix(vec3(0.8, 0.95, 1.0), col, 0.4) * specks(vec2(s / 140.0, zp / 140.0 - now * 0.1), 7.7, u_p.z, now) *
         air * 1.5;

    // Edge-on folds fade instead of ending in a crisp line; parts nearer than the hero fade,
    // since the camera hangs among the curtains; zoomed out, a view ray crosses more of them.
    float facing = smoothstep(0.08, 0.6, abs(dot(normalize(v_normal), normalize(v_eye))));
    float near = smoothstep(0.55, 0.9, v_depth / u_q.x);
    float zoom = clamp(1736.0 / u_q.x, 0.6, 1.0);
    o_color = vec4(c * facing * near * ends * zoom * u_p.w, 0.0);
}
#endif
