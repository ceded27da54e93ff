#pragma once

#include <QString>

// The throwaway database server of a test run (scripts/test-server), when the run has
// chosen the server engine: MORVANE_TEST_SERVER_FILE names the file with its address.
// The same tests then run against it instead of a JiMian.dat.
namespace TestServer {

bool inUse();
// The server's own database, as its administrator.
QString adminAddress();
// Runs statements as the administrator, failing the test program on an error.
void administer(const QString& sql);

// A login of its own on the server for one test, with a schema of the same name holding
// the tables and first rows of a new database (the server looks in the schema named after
// the user first). Dropped with everything in it when the test ends.
class Schema {
public:
    enum class Contents { Delivered, Empty };
    explicit Schema(Contents contents = Contents::Delivered);
    ~Schema();
    Schema(const Schema&) = delete;
    Schema& operator=(const Schema&) = delete;

    // The address that reaches the schema's tables, as the program's settings would give it.
    QString address() const;
    // The login (and schema) name.
    QString user() const { return m_name; }
    QString host() const;
    QString port() const;
    QString databaseName() const;

private:
    QString m_name;
};

} // namespace TestServer
