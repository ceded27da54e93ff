#pragma once

#include "DbError.h"

#include <QtGlobal>

#include <optional>
#include <utility>

// A value read from the database, or the error that kept it from being read. Like a
// returned DbError it must be looked at: dropping one does not compile.
template <typename T> class [[nodiscard]] Result {
public:
    Result(T value)
        : m_value(std::move(value))
    {
    }
    // A failed outcome: error.failed() must hold.
    Result(DbError error)
        : m_error(std::move(error))
    {
        if (!m_error.failed())
            m_error = DbError::other(QStringLiteral("无法读取数据。"));
    }

    bool failed() const { return !m_value.has_value(); }
    explicit operator bool() const { return m_value.has_value(); }
    // The error of a failed outcome; no error at all for one that did not fail.
    const DbError& error() const { return m_error; }

    // The value of an outcome that did not fail; asking a failed one for it is a fault of
    // the caller, and ends the program with the error's text.
    const T& value() const&
    {
        if (!m_value)
            qFatal("A failed read was used: %s", qPrintable(m_error.text));
        return *m_value;
    }
    T&& value() &&
    {
        if (!m_value)
            qFatal("A failed read was used: %s", qPrintable(m_error.text));
        return std::move(*m_value);
    }
    const T& operator*() const& { return value(); }
    const T* operator->() const { return &value(); }

    // The value, or fallback when the read failed.
    T valueOr(T fallback) const& { return m_value ? *m_value : std::move(fallback); }

private:
    std::optional<T> m_value;
    DbError m_error;
};
