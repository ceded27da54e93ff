/*
 * A TCP relay between the program and a database server, run on its own thread so tests can make
 * the server vanish or lose one answer. The constructor listens on a loopback port the system
 * picks and starts run. Each accepted connection is paired with a new connection to the real
 * server, and one poll loop copies bytes both ways. setDown and loseAnswerHolding change state
 * under m_mutex, and a byte on the wake pipe interrupts poll so run sees the change; setDown also
 * waits until run has applied it.
 */
#include "ServerProxy.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

// The server's ReadyForQuery message: it follows the answer of every exchange, after the
// work of an implicit transaction has been committed.
const QByteArray readyForQuery("Z\0\0\0\x05", 5);

// One relayed connection, where desk is the client side; both descriptors at -1 mark it closed,
// and it is erased at the end of the pass.
struct Relay {
    int desk = -1;
    int server = -1;
    bool losing = false; // dropping the server's answer until it is complete
};

void closeRelay(Relay& relay)
{
    ::close(relay.desk);
    ::close(relay.server);
    // The -1 also stops the loop from reading this relay again in the same pass.
    relay.desk = relay.server = -1;
}

int connectTo(const QByteArray& host, int port)
{
    addrinfo hints {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.constData(), QByteArray::number(port).constData(), &hints, &found) != 0)
        return -1;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Only the first address found is tried.
    if (fd >= 0 && ::connect(fd, found->ai_addr, found->ai_addrlen) != 0) {
        ::close(fd);
        freeaddrinfo(found);
        return -1;
    }
    freeaddrinfo(found);
    return fd;
}

bool sendAll(int fd, const char* data, ssize_t size)
{
    while (size > 0) {
        // MSG_NOSIGNAL makes a vanished peer an error instead of SIGPIPE; a partial send continues
        // from where it stopped.
        const ssize_t sent = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        size -= sent;
    }
    return true;
}

} // namespace

ServerProxy::ServerProxy(const QString& serverHost, int serverPort)
    : m_serverHost(serverHost.toUtf8())
    , m_serverPort(serverPort)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    // The zeroed port lets the system pick a free one, which getsockname reads back into m_port.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0
        || ::listen(m_listener, 16) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        qFatal("the proxy cannot listen");
    m_port = ntohs(address.sin_port);
    if (::pipe(m_wake) != 0)
        qFatal("the proxy cannot make its pipe");
    // The thread starts only after the listener and the pipe exist, since run uses both.
    m_thread = std::thread([this] { run(); });
}

ServerProxy::~ServerProxy()
{
    // The byte wakes poll, so run sees m_stop and returns before join.
    m_stop = true;
    (void)!::write(m_wake[1], "x", 1);
    m_thread.join();
    ::close(m_listener);
    ::close(m_wake[0]);
    ::close(m_wake[1]);
}

void ServerProxy::setDown(bool down)
{
    std::unique_lock lock(m_mutex);
    m_down = down;
    // run sets the flag again only after it has read m_down, so once setDown returns, existing
    // connections are already closed when down is true.
    m_downApplied = false;
    (void)!::write(m_wake[1], "x", 1);
    m_applied.wait(lock, [this] { return m_downApplied; });
}

void ServerProxy::loseAnswerHolding(const QByteArray& text)
{
    const std::lock_guard lock(m_mutex);
    // Kept until a server answer containing the text arrives; that match clears it, so only one
    // answer is lost.
    m_loseAnswer = text;
}

void ServerProxy::run()
{
    std::vector<Relay> relays;
    char buffer[65536];
    while (!m_stop) {
        bool down = false;
        {
            const std::lock_guard lock(m_mutex);
            down = m_down;
            if (down) {
                for (Relay& relay : relays)
                    closeRelay(relay);
                relays.clear();
            }
            // Set on every pass, which is what releases a waiting setDown.
            m_downApplied = true;
        }
        m_applied.notify_all();
        // Index 0 is the wake pipe and 1 the listener; relay i sits at 2+2i (desk) and 3+2i
        // (server). A relay accepted later in this pass has no entry yet, hence the bound in the
        // loop below.
        std::vector<pollfd> polled { { m_wake[0], POLLIN, 0 }, { m_listener, POLLIN, 0 } };
        for (const Relay& relay : relays) {
            polled.push_back({ relay.desk, POLLIN, 0 });
            polled.push_back({ relay.server, POLLIN, 0 });
        }
        // A failed poll, such as one interrupted by a signal, starts the pass again.
        if (::poll(polled.data(), nfds_t(polled.size()), -1) < 0)
            continue;
        if (polled[0].revents)
            (void)!::read(m_wake[0], buffer, sizeof buffer);
        if (polled[1].revents) {
            const int desk = ::accept(m_listener, nullptr, nullptr);
            {
                const std::lock_guard lock(m_mutex);
                down = m_down;
            }
            // A connection accepted while down is closed at once, and so is one whose server
            // cannot be reached.
            const int server = down ? -1 : connectTo(m_serverHost, m_serverPort);
            if (server < 0)
                ::close(desk); // refused, as by a server that is not there
            else
                relays.push_back({ desk, server, false });
        }
        for (size_t i = 0; i < relays.size() && 2 + 2 * i + 1 < polled.size(); ++i) {
            Relay& relay = relays[i];
            for (const bool fromDesk : { true, false }) {
                const pollfd& p = polled[2 + 2 * i + (fromDesk ? 0 : 1)];
                if (relay.desk < 0 || !p.revents)
                    continue;
                const ssize_t got = ::recv(p.fd, buffer, sizeof buffer, 0);
                if (got <= 0) {
                    closeRelay(relay);
                    continue;
                }
                const QByteArray chunk = QByteArray::fromRawData(buffer, got);
                if (!fromDesk) {
                    const std::lock_guard lock(m_mutex);
                    // Only data from the server is matched, and the text must lie within one
                    // received chunk.
                    if (!m_loseAnswer.isEmpty() && chunk.contains(m_loseAnswer)) {
                        relay.losing = true;
                        m_loseAnswer.clear();
                    }
                }
                // A losing relay drops data in both directions until a chunk holding ReadyForQuery
                // arrives, then closes. The server has finished and committed the exchange, but
                // the desk only sees a broken connection.
                if (relay.losing) {
                    if (chunk.contains(readyForQuery))
                        closeRelay(relay);
                    continue;
                }
                if (!sendAll(fromDesk ? relay.server : relay.desk, buffer, got))
                    closeRelay(relay);
            }
        }
        // Closed relays are removed only here, after every index into polled has been used.
        std::erase_if(relays, [](const Relay& relay) { return relay.desk < 0; });
    }
    // On stop, any connections still open are closed.
    for (Relay& relay : relays)
        closeRelay(relay);
}
