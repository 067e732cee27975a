// The cloth's five-substep step. Twenty capes step every frame, so the particles are worked
// on as rows of plain floats and each pass walks its links in runs whose t-th link joins
// particles a + t and b + t: a run's loops read and write rows without gathers, and the
// compiler turns them into vector code (see CMakeLists.txt).
#include <algorithm>
#include <cmath>

#include "cloth/cloth.hpp"

namespace cloth {

// A run of a pass's links: the t-th joins particles a + t and b + t; its lengths are the
// pass's from `first` on.
struct Run {
    std::uint16_t a, b, len, first;
};

struct Runs {
    std::vector<Run> runs;
    std::vector<float> rest, least;
};

struct Plan {
    std::vector<Link> links;  // what it was made from
    std::size_t cols = 0, n = 0;
    Runs spring, relax, chain;
    std::vector<float> share;  // the inverse of how many relaxing links meet each particle
};

namespace {

inline constexpr std::uint16_t LONGEST_RUN = 64;

// The gust's weight on a particle by its grid distance from the gust's particle.
float fall_by(std::int64_t d) { return d <= 4 ? float(std::min<std::int64_t>(5 - d, 4) + 2) : 0.0f; }

// The gust's weight on every particle (the top row's too), row by row: it holds for the whole
// step, so it is worked out once rather than with two divisions per particle and substep.
void fall_all(std::size_t cols, std::size_t n, std::size_t q, std::span<float> out) {
    if (cols == 0) return;
    const auto qc = std::int64_t(q % cols), qr = std::int64_t(q / cols);
    std::size_t i = 0;
    for (std::int64_t r = 0; i < n; ++r)
        for (std::int64_t k = 0; k < std::int64_t(cols) && i < n; ++k, ++i)
            out[i] = fall_by(std::abs(k - qc) + std::abs(r - qr));
}

// Whether link l carries run r on. With `apart`, the particles the run moves (its b side)
// must not meet the ones it reads (its a side), so that moving them all at once gives what
// moving them link by link would.
bool follows(const Run& r, const Link& l, bool apart) {
    if (r.len >= LONGEST_RUN || l.a != r.a + r.len || l.b != r.b + r.len) return false;
    const int hi_a = r.a + r.len, hi_b = r.b + r.len;
    return !apart || hi_a < r.b || hi_b < r.a;
}

// Springs and relaxing links by their direction across the grid, then along it.
bool by_direction(const Link& p, const Link& q) {
    const int dp = int(p.b) - int(p.a), dq = int(q.b) - int(q.a);
    return dp != dq ? dp < dq : p.a < q.a;
}

// How a pass may walk its links: corrections that are summed do not depend on their order, so
// they go by direction; a pass that moves particles as it goes (the chain) keeps build order,
// and none of its runs reads a particle it moves.
enum class Walk : std::uint8_t { Summed, InOrder };

// The links `which` picks, cut into runs.
template <class Which>
Runs make_runs(std::span<const Link> links, Which which, Walk walk) {
    std::vector<std::size_t> order;
    for (std::size_t j = 0; j < links.size(); ++j)
        if (which(links[j])) order.push_back(j);
    if (walk == Walk::Summed)
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t p, std::size_t q) { return by_direction(links[p], links[q]); });
    Runs out;
    for (const std::size_t j : order) {
        const Link& l = links[j];
        out.rest.push_back(l.rest);
        out.least.push_back(l.min);
        if (!out.runs.empty() && follows(out.runs.back(), l, walk == Walk::InOrder)) {
            ++out.runs.back().len;
            continue;
        }
        out.runs.push_back({l.a, l.b, 1, std::uint16_t(out.rest.size() - 1)});
    }
    return out;
}

// A particle's relaxing corrections are averaged over the links that meet it; their count is
// kept to 255, as a byte.
std::vector<float> shares(const Runs& relax, std::size_t n) {
    std::vector<std::uint8_t> hits(n, 0);
    const auto hit = [&](std::size_t i) {
        if (hits[i] < 255) ++hits[i];
    };
    for (const Run& r : relax.runs)
        for (std::size_t t = 0; t < r.len; ++t) hit(r.a + t), hit(r.b + t);
    std::vector<float> out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = hits[i] > 0 ? 1.0f / float(hits[i]) : 0.0f;
    return out;
}

std::shared_ptr<const Plan> make_plan(std::span<const Link> links, std::size_t cols, std::size_t n) {
    auto plan = std::make_shared<Plan>();
    plan->links.assign(links.begin(), links.end());
    plan->cols = cols;
    plan->n = n;
    // A link outside the grid would be read past its rows: it is left out.
    const auto inside = [n](const Link& l) { return l.a < n && l.b < n; };
    plan->spring = make_runs(links, [&](const Link& l) { return l.spring && inside(l); }, Walk::Summed);
    plan->relax = make_runs(links, [&](const Link& l) { return l.relax && inside(l); }, Walk::Summed);
    // A chain link onto the pinned row never moves it.
    plan->chain = make_runs(links, [&](const Link& l) { return l.chain && inside(l) && l.b >= cols; }, Walk::InOrder);
    plan->share = shares(plan->relax, n);
    return plan;
}

const Plan& plan_for(Sim& sim, std::size_t cols) {
    const std::size_t n = sim.pos.size();
    if (!sim.plan || sim.plan->cols != cols || sim.plan->n != n || sim.plan->links != sim.links)
        sim.plan = make_plan(sim.links, cols, n);
    return *sim.plan;
}

// The kernels over one run. Their pointers do not alias, which lets them be vector code.

// A stretched spring's pull on a (taken) and b (given); a slack one pulls nothing.
void spring_pulls(const float* __restrict ax, const float* __restrict ay, const float* __restrict az,
                  const float* __restrict bx, const float* __restrict by, const float* __restrict bz,
                  const float* __restrict rest, float stiff, float* __restrict fx, float* __restrict fy,
                  float* __restrict fz, std::size_t len) {
    for (std::size_t t = 0; t < len; ++t) {
        const float dx = ax[t] - bx[t], dy = ay[t] - by[t], dz = az[t] - bz[t];
        const float slack = rest[t] + 0.01f, d2 = dx * dx + dy * dy + dz * dz;
        const float dist = std::max(std::sqrt(d2), 0.001f);
        const float pull = (dist - rest[t]) / dist * stiff;
        const bool loose = (d2 <= slack * slack) | (dist <= slack);
        const float k = loose ? 0.0f : pull;
        fx[t] = dx * k, fy[t] = dy * k, fz[t] = dz * k;
    }
}

// Half of each link's error, taken from a and given to b.
void relax_pushes(const float* __restrict ax, const float* __restrict ay, const float* __restrict az,
                  const float* __restrict bx, const float* __restrict by, const float* __restrict bz,
                  const float* __restrict rest, float* __restrict fx, float* __restrict fy, float* __restrict fz,
                  std::size_t len) {
    for (std::size_t t = 0; t < len; ++t) {
        const float dx = ax[t] - bx[t], dy = ay[t] - by[t], dz = az[t] - bz[t];
        const float dist = std::max(std::sqrt(dx * dx + dy * dy + dz * dz), 0.001f);
        const float k = (dist - rest[t]) * 0.5f / dist;
        fx[t] = dx * k, fy[t] = dy * k, fz[t] = dz * k;
    }
}

// How far each b must move back to bring its link between its shortest and rest lengths;
// true when a link is past twenty times its length (the cloth tears).
bool chain_moves(const float* __restrict ax, const float* __restrict ay, const float* __restrict az,
                 const float* __restrict bx, const float* __restrict by, const float* __restrict bz,
                 const float* __restrict rest, const float* __restrict least, float* __restrict fx,
                 float* __restrict fy, float* __restrict fz, std::size_t len) {
    int torn = 0;
    for (std::size_t t = 0; t < len; ++t) {
        const float dx = bx[t] - ax[t], dy = by[t] - ay[t], dz = bz[t] - az[t];
        const float dist = std::max(std::sqrt(dx * dx + dy * dy + dz * dz), 0.001f);
        torn |= int(dist > 20 * rest[t]);
        const float to = std::min(std::max(dist, least[t]), rest[t]);
        const float k = (dist - to) / dist;
        fx[t] = dx * k, fy[t] = dy * k, fz[t] = dz * k;
    }
    return torn != 0;
}

void add_to(float* __restrict tx, float* __restrict ty, float* __restrict tz, const float* __restrict fx,
            const float* __restrict fy, const float* __restrict fz, std::size_t len) {
    for (std::size_t t = 0; t < len; ++t) tx[t] += fx[t], ty[t] += fy[t], tz[t] += fz[t];
}
void take_from(float* __restrict tx, float* __restrict ty, float* __restrict tz, const float* __restrict fx,
               const float* __restrict fy, const float* __restrict fz, std::size_t len) {
    for (std::size_t t = 0; t < len; ++t) tx[t] -= fx[t], ty[t] -= fy[t], tz[t] -= fz[t];
}

// Marks (1) the particles in reach of a sphere.
void mark_near(const float* __restrict px, const float* __restrict py, const float* __restrict pz, glm::vec3 o,
               float far2, std::uint8_t* __restrict near, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        const float dx = px[i] - o.x, dy = py[i] - o.y, dz = pz[i] - o.z;
        near[i] |= std::uint8_t(dx * dx + dy * dy + dz * dz <= far2);
    }
}

// Room for a step's working rows on the stack; a caller's own larger spec gets the heap.
template <class T, std::size_t N>
class Scratch {
public:
    explicit Scratch(std::size_t n) {
        if (n > N) {
            big_.resize(n);
            view_ = big_;
        } else {
            view_ = {fixed_.data(), n};
        }
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    std::span<T> get() const { return view_; }

private:
    std::array<T, N> fixed_;
    std::vector<T> big_;
    std::span<T> view_;
};

// The spheres of one step, with the squared distance beyond which each pushes nothing: most
// particles are farther, and that tells so without a root.
struct Spheres {
    std::array<glm::vec3, 8> centre;
    std::array<float, 8> radius, far2;
    std::size_t n = 0;

    void add(glm::vec3 c, float r) {
        const float bound = r * 1.001f + 0.02f;
        centre[n] = c;
        radius[n] = r;
        far2[n] = bound * bound;
        ++n;
    }

    // Pushes a particle out of the spheres it is in, by the mean of their pushes.
    void collide(float& x, float& y, float& z) const {
        float sx = 0, sy = 0, sz = 0;
        int hits = 0;
        for (std::size_t c = 0; c < n; ++c) {
            float dx = x - centre[c].x, dy = y - centre[c].y, dz = z - centre[c].z;
            const float d2 = dx * dx + dy * dy + dz * dz;
            if (d2 > far2[c]) continue;
            float dist = std::sqrt(d2);
            if (dist < 0.01f) {
                dist = 0.01f;
                dx = 0.01f, dy = 0, dz = 0;
            }
            if (dist < radius[c]) {
                const float k = (radius[c] - dist) / dist;
                sx += dx * k, sy += dy * k, sz += dz * k;
                ++hits;
            }
        }
        if (hits == 0) return;
        const float mean = 1.0f / float(hits);
        x += sx * mean, y += sy * mean, z += sz * mean;
    }
};

// Three rows of floats, x, y and z.
struct Xyz {
    float *x, *y, *z;
    Xyz at(std::size_t i) const { return {x + i, y + i, z + i}; }
};

// One step's rows: the sim is read in at the start and written back at the end.
class Stepper {
public:
    Stepper(const Plan& plan, Sim& sim, std::size_t q)
        : plan_(plan), sim_(sim), cols_(std::min(plan.cols, plan.n)), n_(plan.n),
          rows_(n_ * 13 + LONGEST_RUN * 3), near_(n_) {
        float* f = rows_.get().data();
        for (Xyz* r : {&p_, &v_, &a_, &q_}) {
            *r = {f, f + n_, f + 2 * n_};
            f += 3 * n_;
        }
        fall_ = f;
        fix_ = {f + n_, f + n_ + LONGEST_RUN, f + n_ + 2 * LONGEST_RUN};
        fall_all(plan.cols, n_, q, {fall_, n_});
        std::fill_n(q_.x, 3 * n_, 0.0f);
        for (std::size_t i = 0; i < n_; ++i) {
            p_.x[i] = sim.pos[i].x, p_.y[i] = sim.pos[i].y, p_.z[i] = sim.pos[i].z;
            v_.x[i] = sim.vel[i].x, v_.y[i] = sim.vel[i].y, v_.z[i] = sim.vel[i].z;
        }
    }

    void store() const {
        for (std::size_t i = 0; i < n_; ++i) {
            sim_.pos[i] = {p_.x[i], p_.y[i], p_.z[i]};
            sim_.vel[i] = {v_.x[i], v_.y[i], v_.z[i]};
            sim_.acc[i] = {a_.x[i], a_.y[i], a_.z[i]};
        }
    }

    void pull(glm::vec3 wind_dir, float w, float lifted, float gravity, float stiff);
    void move(std::span<const glm::vec3> pins, float h);
    void collide(const Spheres& spheres);
    void relax();
    // False when the cloth tore.
    bool chain();

private:
    const Plan& plan_;
    Sim& sim_;
    std::size_t cols_, n_;
    Scratch<float, 256 * 13 + LONGEST_RUN * 3> rows_;
    Scratch<std::uint8_t, 256> near_;
    Xyz p_{}, v_{}, a_{}, q_{}, fix_{};  // place, speed, pull, push; one run's corrections
    float* fall_ = nullptr;
};

void Stepper::pull(glm::vec3 wind_dir, float w, float lifted, float gravity, float stiff) {
    for (std::size_t k = 0; k < cols_; ++k) a_.x[k] = a_.y[k] = a_.z[k] = 0;
    for (std::size_t i = cols_; i < n_; ++i) {
        const float gust = w * fall_[i];
        a_.x[i] = wind_dir.x * gust - 0.01f * v_.x[i];
        a_.y[i] = wind_dir.y * gust - 0.01f * v_.y[i];
        a_.z[i] = wind_dir.z * gust - 0.01f * v_.z[i] + (lifted * fall_[i] - gravity);
    }
    for (const Run& r : plan_.spring.runs) {
        const Xyz a = p_.at(r.a), b = p_.at(r.b);
        spring_pulls(a.x, a.y, a.z, b.x, b.y, b.z, plan_.spring.rest.data() + r.first, stiff, fix_.x, fix_.y, fix_.z,
                     r.len);
        const Xyz to_a = a_.at(r.a), to_b = a_.at(r.b);
        take_from(to_a.x, to_a.y, to_a.z, fix_.x, fix_.y, fix_.z, r.len);
        add_to(to_b.x, to_b.y, to_b.z, fix_.x, fix_.y, fix_.z, r.len);
    }
}

void Stepper::move(std::span<const glm::vec3> pins, float h) {
    for (std::size_t k = 0; k < std::min(cols_, pins.size()); ++k)
        p_.x[k] = pins[k].x, p_.y[k] = pins[k].y, p_.z[k] = pins[k].z;
    for (std::size_t i = cols_; i < n_; ++i) {
        v_.x[i] += a_.x[i] * 400.0f * h, v_.y[i] += a_.y[i] * 400.0f * h, v_.z[i] += a_.z[i] * 400.0f * h;
        p_.x[i] += v_.x[i] * h, p_.y[i] += v_.y[i] * h, p_.z[i] += v_.z[i] * h;
    }
}

// A sphere only reads the particle it pushes, so each particle takes its mean push at once;
// the pinned row stays. Which particles are in reach of a sphere is told first, for all.
void Stepper::collide(const Spheres& spheres) {
    if (spheres.n == 0 || n_ <= cols_) return;
    const std::size_t m = n_ - cols_;
    std::uint8_t* near = near_.get().data();
    std::fill_n(near, m, std::uint8_t(0));
    const Xyz p = p_.at(cols_);
    for (std::size_t c = 0; c < spheres.n; ++c) mark_near(p.x, p.y, p.z, spheres.centre[c], spheres.far2[c], near, m);
    for (std::size_t i = 0; i < m; ++i)
        if (near[i]) spheres.collide(p.x[i], p.y[i], p.z[i]);
}

void Stepper::relax() {
    for (const Run& r : plan_.relax.runs) {
        const Xyz a = p_.at(r.a), b = p_.at(r.b);
        relax_pushes(a.x, a.y, a.z, b.x, b.y, b.z, plan_.relax.rest.data() + r.first, fix_.x, fix_.y, fix_.z, r.len);
        const Xyz to_a = q_.at(r.a), to_b = q_.at(r.b);
        take_from(to_a.x, to_a.y, to_a.z, fix_.x, fix_.y, fix_.z, r.len);
        add_to(to_b.x, to_b.y, to_b.z, fix_.x, fix_.y, fix_.z, r.len);
    }
    const float* share = plan_.share.data();
    for (std::size_t i = cols_; i < n_; ++i)
        p_.x[i] += q_.x[i] * share[i], p_.y[i] += q_.y[i] * share[i], p_.z[i] += q_.z[i] * share[i];
    std::fill_n(q_.x, 3 * n_, 0.0f);
}

bool Stepper::chain() {
    for (const Run& r : plan_.chain.runs) {
        const Xyz a = p_.at(r.a), b = p_.at(r.b);
        if (chain_moves(a.x, a.y, a.z, b.x, b.y, b.z, plan_.chain.rest.data() + r.first,
                        plan_.chain.least.data() + r.first, fix_.x, fix_.y, fix_.z, r.len))
            return false;
        take_from(b.x, b.y, b.z, fix_.x, fix_.y, fix_.z, r.len);
    }
    return true;
}

}  // namespace

Stepped step(const Spec& s, Sim& sim, std::span<const glm::mat4> bones, const glm::mat4& model,
             glm::vec3 wind_dir, const Frame& f, Rng& rng) {
    if (s.bone >= bones.size()) return Stepped::Skipped;
    for (const Collider& c : s.colliders)
        if (c.bone >= bones.size()) return Stepped::Skipped;
    const std::size_t cols = s.cols, n = sim.pos.size();
    if (n == 0) return Stepped::Stepped;
    std::array<glm::vec3, 16> pins{};
    for (std::size_t k = 0; k < cols && k < pins.size(); ++k) pins[k] = pin_point(s, k, bones, model);
    Spheres spheres;
    for (const Collider& c : s.colliders.first(std::min<std::size_t>(s.colliders.size(), 8)))
        spheres.add(collider_point(c, bones, model), c.radius);
    const float gravity = s.heavy ? 4.41f : 2.45f;
    const float stiff = s.wind_mode == WindMode::Lift ? 3.0f : 1.0f;
    const std::int64_t q = ((f.gust % std::int64_t(n)) + std::int64_t(n)) % std::int64_t(n);
    Stepper p(plan_for(sim, cols), sim, std::size_t(q));
    for (int sub = 0; sub < 5; ++sub) {
        float w = f.wind;
        if (s.wind_mode == WindMode::Flutter) {
            const std::uint32_t r = rng.draw();
            w = (std::floor(float(r % 10000) / 10000 * s.flutter_range) + s.flutter_base) / 100;
        }
        const float lifted = s.wind_mode == WindMode::Lift ? w + 0.1f : s.wind_mode == WindMode::Flutter ? w : 0.0f;
        p.pull(wind_dir, w, lifted, gravity, stiff);
        p.move(std::span(pins).first(std::min(cols, pins.size())), f.h);
        p.collide(spheres);
        p.relax();
        if (!p.chain()) {
            relay(s, sim, bones, model);
            return Stepped::Torn;
        }
    }
    p.store();
    return Stepped::Stepped;
}

}  // namespace cloth
