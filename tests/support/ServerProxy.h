#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// The network between a desk and the test server, made to fail on request: it relays
// connections on a loopback port of its own to the server, and can cut them as a broken
// network or a stopped server would.
class ServerProxy {
public:
    ServerProxy(const QString& serverHost, int serverPort);
    ~ServerProxy();
    ServerProxy(const ServerProxy&) = delete;
    ServerProxy& operator=(const ServerProxy&) = delete;

    int port() const { return m_port; }
    // The server away: every connection is cut and new ones are refused, until it is back.
    // Returns once the relay acts on it.
    void setDown(bool down);
    // The next answer of the server that holds this text (a command's completion tag,
    // "COMMIT") is lost: the server has done the work and committed it, but the
    // connection breaks before the answer reaches the desk.
    void loseAnswerHolding(const QByteArray& text);

private:
    void run();

    QByteArray m_serverHost;
    int m_serverPort;
    int m_listener = -1;
    int m_port = 0;
    int m_wake[2] = { -1, -1 };
    std::mutex m_mutex;
    bool m_down = false;
    bool m_downApplied = false; // the relay has acted on m_down
    std::condition_variable m_applied;
    QByteArray m_loseAnswer;
    std::atomic<bool> m_stop { false };
    std::thread m_thread;
};
