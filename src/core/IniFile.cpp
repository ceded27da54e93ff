#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString escaped(const QString& text, bool isName)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (isName && (c == u'=' || c == u'[' || c == u']'))
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

QString unescaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar next = text.at(++i);
        if (next == u'n')
            out += u'\n';
        else if (next == u'r')
            out += u'\r';
        else if (next == u'x' && i + 2 < text.size()) {
            out += QChar(text.mid(i + 1, 2).toUShort(nullptr, 16));
            i += 2;
        } else
            out += next;
    }
    return out;
}

// Splits "key=value" at the first "=" that is not escaped.
qsizetype separatorOf(const QString& line)
{
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i) == u'\\')
            ++i;
        else if (line.at(i) == u'=')
            return i;
    }
    return -1;
}

} // namespace

IniFile::IniFile(QString path)
    : m_path(std::move(path))
{
    load();
}

void IniFile::load()
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString text = QString::fromUtf8(file.readAll());
    Section* current = nullptr;
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'#'))
            continue;
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            const QString name = unescaped(trimmed.mid(1, trimmed.size() - 2));
            current = section(name);
            if (!current) {
                m_sections.push_back({ name, {} });
                current = &m_sections.back();
            }
            continue;
        }
        const qsizetype eq = separatorOf(line);
        if (eq < 0 || !current)
            continue;
        const QString key = unescaped(line.left(eq).trimmed());
        const QString value = unescaped(line.mid(eq + 1));
        bool replaced = false;
        for (Entry& entry : current->entries) {
            if (sameName(entry.key, key)) {
                entry.value = value;
                replaced = true;
            }
        }
        if (!replaced)
            current->entries.push_back({ key, value });
    }
}

IniFile::Section* IniFile::section(const QString& name)
{
    for (Section& s : m_sections) {
        if (sameName(s.name, name))
            return &s;
    }
    return nullptr;
}

const QString* IniFile::find(const QString& sectionName, const QString& key) const
{
    for (const Section& s : m_sections) {
        if (!sameName(s.name, sectionName))
            continue;
        for (const Entry& entry : s.entries) {
            if (sameName(entry.key, key))
                return &entry.value;
        }
    }
    return nullptr;
}

void IniFile::set(const QString& sectionName, const QString& key, const QString& value)
{
    Section* s = section(sectionName);
    if (!s) {
        m_sections.push_back({ sectionName, {} });
        s = &m_sections.back();
    }
    for (Entry& entry : s->entries) {
        if (sameName(entry.key, key)) {
            entry.value = value;
            return;
        }
    }
    s->entries.push_back({ key, value });
}

bool IniFile::save() const
{
    QString text;
    for (const Section& s : m_sections) {
        text += u'[' + escaped(s.name, true) + QStringLiteral("]\n");
        for (const Entry& entry : s.entries)
            text += escaped(entry.key, true) + u'=' + escaped(entry.value, false) + u'\n';
        text += u'\n';
    }
    if (!m_folderMade)
        m_folderMade = QDir().mkpath(QFileInfo(m_path).absolutePath());
    // Written beside the file and renamed over it, so a crash leaves the old file or the
    // new one, never a torn one. No fsync: the receipt counter is written after every save
    // and must stay cheap; a counter lost in a power cut is recovered by stepping over
    // the numbers already taken.
    const QByteArray target = QFile::encodeName(m_path);
    const QByteArray temporary = target + ".new";
    const QByteArray bytes = text.toUtf8();
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    ::close(fd);
    if (!written || std::rename(temporary.constData(), target.constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}
