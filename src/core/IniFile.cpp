/*
 * Keeps an INI file in memory in step with other processes writing the same file. Reads go through
 * refresh(), which compares an inode, size and modification-time stamp with the file on disk,
 * parses it again when it differs, then lays this object's unsaved changes back over it. set()
 * records each change in memory and in m_unsaved. save() takes a lock on a side file, reads the
 * disk contents, applies m_unsaved over them and replaces the file through a temporary file and a
 * rename; only a successful write clears m_unsaved.
 */
#include "IniFile.h"

#include "PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString escaped(const QString& text, bool isName)
{
    // Backslash and line breaks are escaped everywhere; "=", "[" and "]" only in names, as \x and
    // two hex digits, since a value may hold "=" after the first one.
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
        // A lone trailing backslash is kept. An unrecognised escape yields the character itself,
        // so a doubled backslash becomes one backslash.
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
    // The character after a backslash is skipped, so a hand-written \= in a key is not taken as
    // the separator.
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i) == u'\\')
            ++i;
        else if (line.at(i) == u'=')
            return i;
    }
    return -1;
}

} // namespace

namespace {

template <typename Stamp> Stamp stampOf(const struct stat& info)
{
    // Inode joins size and nanosecond time because every save replaces the file with a new one,
    // which normally differs in inode even when written within the same instant.
    return { qint64(info.st_ino), qint64(info.st_size),
        qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec };
}

} // namespace

IniFile::IniFile(QString path)
    : m_path(std::move(path))
{
    // A missing or unreadable file gives no sections and a default stamp. stampOnDisk() returns
    // the same default while the file is missing, so refresh() does not keep re-reading it.
    m_sections = readFile(&m_stamp);
}

IniFile::Stamp IniFile::stampOnDisk() const
{
    struct stat info {};
    if (::stat(QFile::encodeName(m_path).constData(), &info) != 0)
        return {};
    return stampOf<Stamp>(info);
}

IniFile::Sections IniFile::readFile(Stamp* stamp) const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (stamp)
            *stamp = {};
        return {};
    }
    // The stamp of the version read, not of one that replaced it meanwhile.
    if (stamp) {
        struct stat info {};
        *stamp = ::fstat(file.handle(), &info) == 0 ? stampOf<Stamp>(info) : Stamp {};
    }
    return parse(QString::fromUtf8(file.readAll()));
}

void IniFile::refresh() const
{
    if (stampOnDisk() == m_stamp)
        return;
    m_sections = readFile(&m_stamp);
    // What this program set and could not save yet still stands over the file.
    for (const Change& change : m_unsaved)
        setIn(m_sections, change.section, change.key, change.value);
}

IniFile::Sections IniFile::parse(const QString& text)
{
    Sections sections;
    Section* current = nullptr;
    // Lines before the first section header, comment lines and lines without "=" are dropped. A
    // repeated header, in any case, continues the earlier section, and a repeated key overwrites
    // through setIn, so the last one in the file wins. Keys are trimmed; values are not.
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'#'))
            continue;
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            const QString name = unescaped(trimmed.mid(1, trimmed.size() - 2));
            current = nullptr;
            for (Section& s : sections) {
                if (sameName(s.name, name))
                    current = &s;
            }
            if (!current) {
                sections.push_back({ name, {} });
                current = &sections.back();
            }
            continue;
        }
        const qsizetype eq = separatorOf(line);
        if (eq < 0 || !current)
            continue;
        setIn(sections, current->name, unescaped(line.left(eq).trimmed()),
            unescaped(line.mid(eq + 1)));
    }
    return sections;
}

QString IniFile::format(const Sections& sections)
{
    // Comment lines read from the file were not kept by parse(), so a save writes the file without
    // them; each section is followed by a blank line.
    QString text;
    for (const Section& s : sections) {
        text += u'[' + escaped(s.name, true) + QStringLiteral("]\n");
        for (const Entry& entry : s.entries)
            text += escaped(entry.key, true) + u'=' + escaped(entry.value, false) + u'\n';
        text += u'\n';
    }
    return text;
}

void IniFile::setIn(
    Sections& sections, const QString& sectionName, const QString& key, const QString& value)
{
    // Names match without regard to case and keep the spelling first stored; a new section or key
    // is appended at the end.
    Section* target = nullptr;
    for (Section& s : sections) {
        if (sameName(s.name, sectionName))
            target = &s;
    }
    if (!target) {
        sections.push_back({ sectionName, {} });
        target = &sections.back();
    }
    for (Entry& entry : target->entries) {
        if (sameName(entry.key, key)) {
            entry.value = value;
            return;
        }
    }
    target->entries.push_back({ key, value });
}

const QString* IniFile::find(const QString& sectionName, const QString& key) const
{
    // Every lookup may re-read the file. The returned pointer points into m_sections, which the
    // next refresh() or set() may replace or reallocate.
    refresh();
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
    // Only memory changes here; the change is queued in m_unsaved for save().
    setIn(m_sections, sectionName, key, value);
    m_unsaved.push_back({ sectionName, key, value });
}

bool IniFile::save()
{
    if (!PrivateFiles::makeFolder(QFileInfo(m_path).absolutePath()))
        return false;
    // One writer at a time: the lock is a file of its own, as the file itself is replaced.
    const QByteArray lockName = QFile::encodeName(m_path) + ".lock";
    // The lock file stays on disk; only the flock on it orders the writers.
    const int lock = ::open(lockName.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0)
        return false;
    ::flock(lock, LOCK_EX);
    // Reading under the lock keeps keys another process saved meanwhile; for a key both set, the
    // last saver wins.
    Sections merged = readFile();
    for (const Change& change : m_unsaved)
        setIn(merged, change.section, change.key, change.value);
    Stamp stamp;
    const bool written = writeFile(merged, &stamp);
    ::flock(lock, LOCK_UN);
    ::close(lock);
    // On failure m_unsaved keeps every change, so the next save retries them and refresh() keeps
    // laying them over what it re-reads.
    if (written) {
        m_sections = std::move(merged);
        m_stamp = stamp;
        m_unsaved.clear();
    }
    return written;
}

bool IniFile::writeFile(const Sections& sections, Stamp* stamp) const
{
    // Written beside the file under a name of its own and renamed over it, so a crash
    // leaves the old file or the new one, never a torn one. No fsync: the receipt counter
    // is written after every save and must stay cheap; a counter lost in a power cut is
    // recovered by stepping over the numbers already taken.
    const QByteArray target = QFile::encodeName(m_path);
    QByteArray temporary = target + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return false;
    const QByteArray bytes = format(sections).toUtf8();
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    // The stamp comes from the temporary file's descriptor, which becomes the file after the
    // rename, so this process's own save is not taken for another's at the next refresh().
    struct stat info {};
    *stamp = ::fstat(fd, &info) == 0 ? stampOf<Stamp>(info) : Stamp {};
    ::close(fd);
    // A short write counts as a failure, and the temporary file is removed.
    if (!written || std::rename(temporary.constData(), target.constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}
