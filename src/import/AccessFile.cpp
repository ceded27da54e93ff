#include "AccessFile.h"

#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <mdbtools.h>

namespace {

// Room for one value: far beyond the longest text field (255 characters), and a memo
// longer than this is reported as cut short rather than silently shortened.
constexpr size_t bindSize = 64 * 1024;
// The low bits of a row's place on its page; the high bits are flags.
constexpr int rowOffsetMask = 0x1fff;
const char dateFormat[] = "%Y-%m-%d %H:%M:%S";

// Why the file cannot be opened, in the clinic's words; the system's own text follows in
// brackets only when none of them fits.
QString openFailure(const QString& path, const QFile& file)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("无法打开“%1”：文件不存在。").arg(path);
    if (info.isDir())
        return QStringLiteral("无法打开“%1”：这是一个文件夹，不是文件。").arg(path);
    if (!info.isReadable())
        return QStringLiteral("无法打开“%1”：没有读取它的权限。").arg(path);
    return QStringLiteral("无法打开“%1”（%2）。").arg(path, file.errorString());
}

QString truncated(const QString& path)
{
    return QStringLiteral("“%1”不完整（文件被截断），无法导入。").arg(path);
}

// Why the file cannot be a Jet database, from its first page and its size; empty when it
// can. libmdb reads whatever it is given, so a file of anything else is refused here.
QString checkHeader(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return openFailure(path, file);
    const QByteArray head = file.read(0x20);
    const QByteArray jet = QByteArrayLiteral("Standard Jet DB");
    const QByteArray ace = QByteArrayLiteral("Standard ACE DB");
    if (head.size() < 0x20 || (head.mid(4, jet.size()) != jet && head.mid(4, ace.size()) != ace))
        return QStringLiteral("“%1”不是 Access 数据库文件。").arg(path);
    // Jet 3 files have pages of 2 KB, later ones 4 KB; a file cut short ends mid-page.
    const qint64 page = head.at(0x14) == 0 ? 2048 : 4096;
    if (file.size() % page != 0 || file.size() < 2 * page)
        return truncated(path);
    return {};
}

// The highest page a table's usage map marks as the table's; -1 for none, and the number
// of a page holding the map itself when that one lies at or beyond `pages`.
qint64 lastPageOf(MdbHandle* mdb, unsigned char* map, size_t size, qint64 pages)
{
    const auto highestBit = [](const unsigned char* bits, qint64 count) -> qint64 {
        for (qint64 i = count - 1; i >= 0; --i) {
            if (bits[i / 8] & (1 << (i % 8)))
                return i;
        }
        return -1;
    };
    if (size >= 5 && map[0] == 0) { // the map itself: its first page, then a bit a page
        const qint64 bit = highestBit(map + 5, qint64(size - 5) * 8);
        return bit < 0 ? -1 : qint64(quint32(mdb_get_int32(map, 1))) + bit;
    }
    if (map[0] != 1)
        return -1;
    // The pages holding the map, each a bitmap of the pages that follow from its place.
    const qint64 pageSize = mdb->fmt->pg_size;
    const qint64 perMapPage = (pageSize - 4) * 8;
    qint64 last = -1;
    for (size_t i = 0; 1 + 4 * i + 4 <= size; ++i) {
        const qint64 mapPage = quint32(mdb_get_int32(map, int(1 + 4 * i)));
        if (mapPage == 0)
            continue;
        if (mapPage >= pages)
            return mapPage;
        if (mdb_read_alt_pg(mdb, mapPage) != pageSize)
            return pages;
        const qint64 bit = highestBit(mdb->alt_pg_buf + 4, perMapPage);
        if (bit >= 0)
            last = qint64(i) * perMapPage + bit;
    }
    return last;
}

// Whether every page a table is stored on lies inside the file: its definition (which may
// go on over further pages), the rows holding its maps, and the pages the map marks. A
// copy cut at a page boundary passes the size check, and libmdb then finds fewer tables
// or rows without saying the file is short.
bool tableFits(MdbCatalogEntry* entry, qint64 pages)
{
    MdbHandle* mdb = entry->mdb;
    const qint64 pageSize = mdb->fmt->pg_size;
    qint64 definition = qint64(entry->table_pg);
    for (int hops = 0; definition != 0 && hops < 256; ++hops) {
        if (definition >= pages || mdb_read_alt_pg(mdb, definition) != pageSize)
            return false;
        if (hops == 0) {
            // A row pointer: the page above the row's number in its lowest byte.
            for (const int at :
                { int(mdb->fmt->tab_usage_map_offset), int(mdb->fmt->tab_free_map_offset) }) {
                if (qint64(quint32(mdb_get_int32(mdb->alt_pg_buf, at)) >> 8) >= pages)
                    return false;
            }
        }
        definition = quint32(mdb_get_int32(mdb->alt_pg_buf, 4));
    }
    MdbTableDef* table = mdb_read_table(entry);
    if (!table)
        return true; // unreadable for another reason: told when the table is wanted
    const bool fits = table->usage_map == nullptr
        || lastPageOf(mdb, table->usage_map, table->map_sz, pages) < pages;
    mdb_free_tabledef(table);
    return fits;
}

} // namespace

struct AccessFile::Handle {
    MdbHandle* mdb = nullptr;
    ~Handle()
    {
        if (mdb)
            mdb_close(mdb);
    }
};

struct AccessTable::Definition {
    MdbHandle* mdb = nullptr;
    MdbTableDef* table = nullptr;
    ~Definition()
    {
        if (table)
            mdb_free_tabledef(table);
    }
};

AccessFile::AccessFile() = default;
AccessFile::~AccessFile() = default;

QString AccessFile::open(const QString& path)
{
    m_handle.reset();
    const QString wrong = checkHeader(path);
    if (!wrong.isEmpty())
        return wrong;
    auto handle = std::make_unique<Handle>();
    handle->mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!handle->mdb)
        return QStringLiteral("无法读取 Access 数据库“%1”。").arg(path);
    mdb_set_date_fmt(handle->mdb, dateFormat);
    mdb_set_shortdate_fmt(handle->mdb, dateFormat);
    mdb_set_boolean_fmt_numbers(handle->mdb);
    mdb_set_bind_size(handle->mdb, bindSize);
    const qint64 pages = QFileInfo(path).size() / handle->mdb->fmt->pg_size;
    // The table of tables first (its definition is always on page 2), then every table.
    MdbCatalogEntry objects {};
    objects.mdb = handle->mdb;
    objects.object_type = MDB_TABLE;
    objects.table_pg = 2;
    std::strcpy(objects.object_name, "MSysObjects");
    if (!tableFits(&objects, pages))
        return truncated(path);
    if (!mdb_read_catalog(handle->mdb, MDB_TABLE))
        return QStringLiteral("无法读取 Access 数据库“%1”的表目录。").arg(path);
    GPtrArray* catalog = handle->mdb->catalog;
    for (guint i = 0; catalog && i < catalog->len; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(catalog, i));
        if (entry->object_type == MDB_TABLE && !tableFits(entry, pages))
            return truncated(path);
    }
    m_handle = std::move(handle);
    return {};
}

QStringList AccessFile::tableNames() const
{
    QStringList names;
    if (!m_handle)
        return names;
    GPtrArray* catalog = m_handle->mdb->catalog;
    for (guint i = 0; catalog && i < catalog->len; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(catalog, i));
        if (entry->object_type == MDB_TABLE && !mdb_is_system_table(entry))
            names << QString::fromUtf8(entry->object_name);
    }
    return names;
}

std::unique_ptr<AccessTable> AccessFile::table(const QString& name) const
{
    if (!m_handle)
        return nullptr;
    GPtrArray* catalog = m_handle->mdb->catalog;
    for (guint i = 0; catalog && i < catalog->len; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(catalog, i));
        if (entry->object_type != MDB_TABLE
            || QString::fromUtf8(entry->object_name).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        auto definition = std::make_unique<AccessTable::Definition>();
        definition->mdb = m_handle->mdb;
        definition->table = mdb_read_table(entry);
        if (!definition->table || !mdb_read_columns(definition->table))
            return nullptr;
        return std::unique_ptr<AccessTable>(new AccessTable(std::move(definition)));
    }
    return nullptr;
}

AccessTable::AccessTable(std::unique_ptr<Definition> definition)
    : m_definition(std::move(definition))
{
    MdbTableDef* table = m_definition->table;
    m_name = QString::fromUtf8(table->name);
    m_columns.resize(table->num_cols);
    for (unsigned int i = 0; i < table->num_cols; ++i) {
        auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
        m_columnNames << QString::fromUtf8(column->name);
        Column& bound = m_columns[i];
        bound.buffer = std::make_unique<char[]>(bindSize);
        bound.isBoolean = column->col_type == MDB_BOOL;
        mdb_bind_column(table, int(i + 1), bound.buffer.get(), &bound.length);
    }
    m_fields.resize(sizeof(MdbField) * std::max(1u, table->num_cols));
    mdb_rewind_table(table);
}

AccessTable::~AccessTable() = default;

int AccessTable::columnIndex(const QString& name) const
{
    for (int i = 0; i < m_columnNames.size(); ++i) {
        if (m_columnNames.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

qint64 AccessTable::storedRowCount() const
{
    return m_definition->table->num_rows;
}

bool AccessTable::next()
{
    MdbTableDef* table = m_definition->table;
    if (!mdb_fetch_row(table))
        return false;
    // The bound text of a null and of an empty text is the same: the row's null mask
    // tells them apart. The row just read is still on the current page.
    MdbHandle* mdb = m_definition->mdb;
    int start = 0;
    size_t size = 0;
    auto* fields = reinterpret_cast<MdbField*>(m_fields.data());
    int count = -1;
    if (mdb_find_row(mdb, int(table->cur_row) - 1, &start, &size) == 0)
        count = mdb_crack_row(table, start & rowOffsetMask, size, fields);
    for (Column& column : m_columns)
        column.null = false;
    for (int i = 0; i < count; ++i) {
        const auto index = size_t(fields[i].colnum);
        if (index < m_columns.size() && !m_columns[index].isBoolean)
            m_columns[index].null = fields[i].is_null;
    }
    m_cutShort = false;
    for (const Column& column : m_columns) {
        if (size_t(column.length) + 1 >= bindSize)
            m_cutShort = true;
    }
    return true;
}

QByteArray AccessTable::bytes(int column) const
{
    const Column& value = m_columns[size_t(column)];
    if (value.null)
        return {};
    return QByteArray(value.buffer.get(), value.length);
}
