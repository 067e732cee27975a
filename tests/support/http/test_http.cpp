// The tests' web front over cpp-httplib: one HTTPS and one plain HTTP listener on loopback,
// each on a thread of its own, sharing a route table and the record of requests. The process's
// test CA is made once, on the first start.
#include "support/http/test_http.hpp"

#include <httplib.h>
#include <openssl/pem.h>

#include <fmt/format.h>

#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <regex>
#include <thread>

#include "support/http/certificates.hpp"

namespace testhttp {
namespace {

using namespace std::chrono_literals;

// Keep-alive is off: a test's server then stops at once, not when the client lets go.
constexpr std::size_t WORKERS = 8;

// The process's certificates, and the folder of its own they are written to when a server
// needs it (removed at exit).
class Authority {
public:
    // Made once, with the object. A failure is kept too, so each later start reports the same
    // error instead of trying again.
    const std::expected<Certificates, std::string>& made() const { return made_; }

    // Needs `made()` to hold a value, as it is dereferenced without a test; `Server::start` checks
    // that first. The lock lets servers started from several threads share one folder.
    std::expected<std::filesystem::path, std::string> ca_file() {
        std::lock_guard g(lock_);
        if (!folder_.empty()) return certificate_files(folder_, "front").ca;
        // mkdtemp replaces the X's in place, so it needs a writable string, which afterwards holds
        // the folder's real name.
        std::string dir = (std::filesystem::temp_directory_path() / "vorn-front-XXXXXX").string();
        if (!::mkdtemp(dir.data())) return std::unexpected(std::string("cannot make a folder for the test CA"));
        folder_ = dir;
        auto written = write_certificates(*made_, folder_, "front");
        if (!written) return std::unexpected(written.error());
        return written->ca;
    }
    ~Authority() {
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    }

private:
    std::expected<Certificates, std::string> made_ = make_certificates();
    std::mutex lock_;
    std::filesystem::path folder_;
};

// A function's static is built on first use, by one thread even when several arrive together, and
// destroyed at exit, which removes the folder.
Authority& authority() {
    static Authority a;
    return a;
}

std::string lower(std::string s) {
    // The cast matters: std::tolower is undefined for negative values, which a plain char above
    // 127 can have.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Waits `d` in small steps; false when the server began to stop meanwhile.
bool wait(std::chrono::milliseconds d, const std::atomic<bool>& stopping) {
    const auto until = std::chrono::steady_clock::now() + d;
    while (std::chrono::steady_clock::now() < until) {
        if (stopping) return false;
        // The last step is shortened to the time left: a wait of 12 ms sleeps about 5, 5 and 2 ms.
        // A server that stops is noticed within about one step.
        std::this_thread::sleep_for(std::min<std::chrono::nanoseconds>(5ms, until - std::chrono::steady_clock::now()));
    }
    return !stopping;
}

struct CompiledRoute {
    std::string method;
    std::regex pattern;
    Handler handler;
};

// An empty method takes every request. A GET route also takes HEAD, which the library hands to the
// handlers registered with Get.
bool takes(const CompiledRoute& r, const std::string& method) {
    return r.method.empty() || r.method == method || (r.method == "GET" && method == "HEAD");
}

}  // namespace

Reply Reply::redirect(std::string location, int status) {
    Reply r;
    r.status = status;
    r.headers.emplace_back("Location", std::move(location));
    return r;
}

struct Server::Impl {
    std::vector<CompiledRoute> routes;
    std::size_t most_body = 0;
    std::filesystem::path ca;
    std::unique_ptr<httplib::Server> plain;
    std::unique_ptr<httplib::SSLServer> tls;
    std::uint16_t plain_port = 0, tls_port = 0;
    std::thread plain_thread, tls_thread;
    // Set by `stop` and polled by `wait` on the worker threads, so it is atomic and not under
    // `lock`.
    std::atomic<bool> stopping{false};
    // Guards `requests` alone. The routes need no lock: they are filled before the listeners start
    // and only read afterwards.
    mutable std::mutex lock;
    mutable std::condition_variable arrived;
    std::vector<Request> requests;

    void answer(const httplib::Request& in, httplib::Response& out, bool secure);
    void send(const Reply& reply, httplib::Response& out);
    std::expected<void, std::string> listen(httplib::Server& server, std::uint16_t& port, std::thread& thread);
    void stop();
};

// Runs on the worker threads of both listeners, so handlers can run at the same time and must
// guard whatever they share.
void Server::Impl::answer(const httplib::Request& in, httplib::Response& out, bool secure) {
    Request r{in.method, in.target, {}, in.body, secure};
    // Names are lowered so that a test can look them up in one spelling. When a header is sent
    // twice, the value met last stays.
    for (const auto& [name, value] : in.headers) r.headers[lower(name)] = value;
    {
        // The request is recorded before a route is sought, so those answered with 404 count as
        // well. The lock ends before the handler runs: a handler may then call `requests()`, and a
        // slow one does not hold up the other workers.
        std::lock_guard g(lock);
        requests.push_back(r);
    }
    arrived.notify_all();
    // Routes see the path without its query: "/a?x=1" is matched as "/a". With no '?' the search
    // gives npos and the whole target stays.
    const std::string path = r.path.substr(0, r.path.find('?'));
    // The first route that fits wins, so a narrow pattern must stand before a wide one.
    // regex_match needs the whole path to fit, not a part of it.
    for (const CompiledRoute& route : routes)
        if (takes(route, r.method) && std::regex_match(path, route.pattern)) return send(route.handler(r), out);
    send(Reply{404, ""}, out);
}

void Server::Impl::send(const Reply& reply, httplib::Response& out) {
    if (!wait(reply.delay, stopping)) return;
    // A 200 is left to the library, which makes it a 206 for a Range request.
    if (reply.status != 200) out.status = reply.status;
    for (const auto& [name, value] : reply.headers) out.set_header(name, value);
    if (!reply.cut && reply.trickle.count() == 0) {
        out.set_content(reply.body, reply.type.c_str());
        return;
    }
    // Written by a provider: it can pause between pieces and stop short.
    const std::size_t most = std::min(reply.cut.value_or(reply.body.size()), reply.body.size());
    // The full size is announced even when the reply is cut, so the client can tell that bytes are
    // missing. With a body of 10, a cut at 4 and pieces of 3, the calls send 3 bytes, then 1, and
    // the third call, at offset 4, returns false.
    out.set_content_provider(
        reply.body.size(), reply.type.c_str(),
        [this, body = reply.body, most, trickle = reply.trickle, piece = std::max<std::size_t>(reply.piece, 1)](
            std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            const std::size_t end = std::min(offset + length, most);
            if (offset >= end) return false;  // cut here: the connection closes
            const std::size_t n = std::min(piece, end - offset);
            // The first piece goes out without a pause; `delay` has already been waited for.
            if (offset > 0 && !wait(trickle, stopping)) return false;
            return sink.write(body.data() + offset, n);
        });
}

// `server` must already be stored in `tls` or `plain`: the comparison with `tls` decides whether
// requests are marked secure, and the thread keeps a reference to it.
std::expected<void, std::string> Server::Impl::listen(httplib::Server& server, std::uint16_t& port, std::thread& thread) {
    server.new_task_queue = [] { return new httplib::ThreadPool(WORKERS); };
    server.set_keep_alive_max_count(1);
    server.set_payload_max_length(most_body);
    const httplib::Server::Handler any = [this, secure = &server == tls.get()](const httplib::Request& in,
                                                                                httplib::Response& out) {
        answer(in, out, secure);
    };
    server.Get(".*", any).Post(".*", any).Put(".*", any).Patch(".*", any).Delete(".*", any).Options(".*", any);
    // The system picks a free port, so servers in parallel tests do not collide. Binding happens
    // on the calling thread, so a failure can be returned and the port is known before the loop
    // starts.
    const int p = server.bind_to_any_port("127.0.0.1");
    if (p <= 0) return std::unexpected(std::string("cannot listen on 127.0.0.1"));
    port = std::uint16_t(p);
    thread = std::thread([&server] { server.listen_after_bind(); });
    // Stopping before the loop runs would not stop it.
    while (!server.is_running()) std::this_thread::sleep_for(1ms);
    return {};
}

// The flag is raised first, so that workers inside a delay or a trickle give up; otherwise the
// joins would last as long as those pauses. A start that failed halfway also ends here, hence the
// tests for null listeners and for threads that never ran.
void Server::Impl::stop() {
    stopping = true;
    if (tls) tls->stop();
    if (plain) plain->stop();
    if (tls_thread.joinable()) tls_thread.join();
    if (plain_thread.joinable()) plain_thread.join();
}

namespace {

// On success the caller owns both pointers and must free them. The read takes only the first
// certificate of the PEM text, which is the leaf. The free functions accept null, so one path
// cleans up whichever half failed.
std::expected<std::pair<X509*, EVP_PKEY*>, std::string> leaf(const Certificates& c) {
    BIO* cert = BIO_new_mem_buf(c.cert_pem.data(), int(c.cert_pem.size()));
    BIO* key = BIO_new_mem_buf(c.key_pem.data(), int(c.key_pem.size()));
    X509* x = cert ? PEM_read_bio_X509(cert, nullptr, nullptr, nullptr) : nullptr;
    EVP_PKEY* k = key ? PEM_read_bio_PrivateKey(key, nullptr, nullptr, nullptr) : nullptr;
    BIO_free(cert);
    BIO_free(key);
    if (x && k) return std::pair{x, k};
    X509_free(x);
    EVP_PKEY_free(k);
    return std::unexpected(std::string("the test certificate cannot be read back"));
}

}  // namespace

std::expected<std::unique_ptr<Server>, std::string> Server::start(std::vector<Route> routes, Options options) {
    Authority& a = authority();
    if (!a.made()) return std::unexpected("the test CA: " + a.made().error());
    std::unique_ptr<Server> s(new Server());
    s->impl_ = std::make_unique<Impl>();
    Impl& impl = *s->impl_;
    try {
        // Patterns are compiled once here, so a bad one fails the start and not a later request.
        for (Route& r : routes) impl.routes.push_back({std::move(r.method), std::regex(r.pattern), std::move(r.handler)});
    } catch (const std::regex_error& e) {
        return std::unexpected(fmt::format("a route's pattern is no regular expression: {}", e.what()));
    }
    impl.most_body = options.most_body;
    // With a folder given, the set is written there under the caller's stem; otherwise servers
    // share the process's own folder. The certificates are the same either way.
    if (options.folder) {
        auto written = write_certificates(*a.made(), *options.folder, options.stem);
        if (!written) return std::unexpected(written.error());
        impl.ca = written->ca;
    } else {
        auto ca = a.ca_file();
        if (!ca) return std::unexpected(ca.error());
        impl.ca = std::move(*ca);
    }
    auto pair = leaf(*a.made());
    if (!pair) return std::unexpected(pair.error());
    impl.tls = std::make_unique<httplib::SSLServer>(pair->first, pair->second);
    // The server's context holds its own references.
    X509_free(pair->first);
    EVP_PKEY_free(pair->second);
    if (!impl.tls->is_valid()) return std::unexpected(std::string("the HTTPS listener does not take the test certificate"));
    impl.plain = std::make_unique<httplib::Server>();
    // From here on threads may be running. If the second listener fails, returning destroys `s`,
    // whose destructor stops and joins the first.
    if (auto up = impl.listen(*impl.tls, impl.tls_port, impl.tls_thread); !up) return std::unexpected(up.error());
    if (auto up = impl.listen(*impl.plain, impl.plain_port, impl.plain_thread); !up) return std::unexpected(up.error());
    return s;
}

std::expected<std::unique_ptr<Server>, std::string> Server::start(Handler handler, Options options) {
    return start(std::vector<Route>{{"", ".*", std::move(handler)}}, std::move(options));
}

Server::~Server() {
    // Threads must be joined before Impl goes: they use its members, and destroying a joinable
    // std::thread ends the program.
    if (impl_) impl_->stop();
}

std::uint16_t Server::port() const { return impl_->plain_port; }
std::uint16_t Server::https_port() const { return impl_->tls_port; }
std::string Server::host_port() const { return fmt::format("127.0.0.1:{}", impl_->plain_port); }
std::string Server::https_base() const { return fmt::format("https://127.0.0.1:{}", impl_->tls_port); }
const std::filesystem::path& Server::ca_file() const { return impl_->ca; }

// Returns a copy, because the listeners may add requests while the caller reads.
std::vector<Request> Server::requests() const {
    std::lock_guard g(impl_->lock);
    return impl_->requests;
}

// Counts from the server's start, so requests that came before the call are included. True means
// they were recorded, not answered: the signal is given before the handler runs. False means the
// time ran out.
bool Server::wait_requests(std::size_t n, std::chrono::milliseconds timeout) const {
    std::unique_lock g(impl_->lock);
    return impl_->arrived.wait_for(g, timeout, [&] { return impl_->requests.size() >= n; });
}

// The address and the CA's path are read once, here; the port in them exists because `start`
// returns a server only after both listeners are bound.
OverHttps::OverHttps(const Server& server)
    : plain_("VORN_FRONT", std::nullopt), https_("VORN_FRONT_HTTPS", server.https_base()),
      ca_("VORN_FRONT_CA", server.ca_file().string()) {}

}  // namespace testhttp
