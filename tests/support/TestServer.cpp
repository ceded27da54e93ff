/*
 * Reaches the throwaway test server named by MORVANE_TEST_SERVER_FILE and gives each test a login
 * and schema of its own. One administrator connection runs every administrative script. It is
 * opened on first use and kept for the life of the program, and any failure ends the program with
 * qFatal. Schema makes its role and schema when constructed, can fill them through
 * DatabaseCreator, and drops them when destroyed. Its host, port and database name are read afresh
 * from the address file on each call.
 */
#include "TestServer.h"

#include "DatabaseCreator.h"
#include "DatabaseLocation.h"
#include "OperatorTable.h"
#include "PasswordHash.h"
#include "PostgresEngine.h"

#include <QCoreApplication>
#include <QFile>

namespace TestServer {

namespace {

// Administration (making and dropping schemas) goes through a connection of its own.
PostgresEngine& admin()
{
    // A function-local static, so the connection is made once, on the first call, and a failed
    // connect ends the program instead of returning.
    static const std::unique_ptr<PostgresEngine> engine = [] {
        auto connected = PostgresEngine::connect(DatabaseLocation::parse(adminAddress()));
        if (connected.failed())
            qFatal("cannot reach the test server: %s", qPrintable(connected.error().text));
        return std::move(connected).value();
    }();
    return *engine;
}

} // namespace

void administer(const QString& sql)
{
    const DbError error = admin().runScript(sql);
    if (error.failed())
        qFatal("%s: %s", qPrintable(sql), qPrintable(error.text));
}

bool inUse()
{
    return qEnvironmentVariableIsSet("MORVANE_TEST_SERVER_FILE");
}

QString adminAddress()
{
    // Only the first line of the file counts, trimmed of surrounding whitespace; a missing or
    // unreadable file ends the program.
    QFile file(qEnvironmentVariable("MORVANE_TEST_SERVER_FILE"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no test server address in %s", qPrintable(file.fileName()));
    return QString::fromUtf8(file.readLine()).trimmed();
}

Schema::Schema(Contents contents)
{
    // The process id and a per-program counter keep names apart, both between test programs
    // running at once and between schemas of one program: pid 4321's second schema is t4321_2.
    static int made = 0;
    m_name = QStringLiteral("t%1_%2").arg(QCoreApplication::applicationPid()).arg(++made);
    administer(
        QStringLiteral("CREATE ROLE %1 LOGIN; CREATE SCHEMA %1 AUTHORIZATION %1").arg(m_name));
    // An Empty schema stops here, with its role and schema but no tables in it.
    if (contents == Contents::Empty)
        return;
    // The initial password is hashed once per test program: hashing is slow on purpose.
    static const QString adminHash = PasswordHash::hash(OperatorTable::initialAdminPassword);
    DatabaseCreator::Options options;
    options.adminPasswordHash = adminHash;
    // The address is a server address, so DatabaseCreator builds the tables through a connection
    // logged in as this schema's own role.
    const QString error = DatabaseCreator::create(address(), options);
    if (!error.isEmpty())
        qFatal("cannot create the test schema: %s", qPrintable(error));
}

Schema::~Schema()
{
    // Connections a killed child left behind end first.
    administer(QStringLiteral("SELECT pg_terminate_backend(pid, 5000) FROM pg_stat_activity "
                              "WHERE usename = '%1'; DROP SCHEMA %1 CASCADE; DROP ROLE %1")
                   .arg(m_name));
}

QString Schema::host() const
{
    return DatabaseLocation::parse(adminAddress()).host();
}

QString Schema::port() const
{
    return DatabaseLocation::parse(adminAddress()).port();
}

QString Schema::databaseName() const
{
    return DatabaseLocation::parse(adminAddress()).databaseName();
}

QString Schema::address() const
{
    return QStringLiteral("postgresql://%1@%2:%3/%4").arg(m_name, host(), port(), databaseName());
}

} // namespace TestServer
