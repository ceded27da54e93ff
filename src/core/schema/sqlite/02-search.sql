-- Searches by a fragment and totals by period without reading every receipt.
--
-- jimian_grams: for every receipt, each character of its name (its code, ASCII letters in
-- lower case, as names match without regard to their case) and
-- each run of three digits of its receipt number (-1 - the three digits' value), so a
-- search for 李 or for 803 reads the receipts that hold them and no others. A name longer
-- than the positions below is marked with 0 and is always checked.
CREATE TABLE jimian_gram_positions (i INTEGER PRIMARY KEY);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 255)
INSERT INTO jimian_gram_positions (i) SELECT i FROM n;

CREATE TABLE jimian_grams (
    gram INTEGER NOT NULL,
    row INTEGER NOT NULL,
    PRIMARY KEY (gram, row)
) WITHOUT ROWID;

-- jimian_days: per day of charging, the number of receipts and the sum of every amount.
CREATE TABLE jimian_days (
    day TEXT PRIMARY KEY,
    receipts INTEGER NOT NULL DEFAULT 0,
    疫苗款 INTEGER NOT NULL DEFAULT 0,
    计免金 INTEGER NOT NULL DEFAULT 0,
    妇幼金 INTEGER NOT NULL DEFAULT 0,
    接种证 INTEGER NOT NULL DEFAULT 0,
    出生证明 INTEGER NOT NULL DEFAULT 0,
    其它 INTEGER NOT NULL DEFAULT 0,
    Item1 INTEGER NOT NULL DEFAULT 0,
    Item2 INTEGER NOT NULL DEFAULT 0,
    Item3 INTEGER NOT NULL DEFAULT 0,
    Item4 INTEGER NOT NULL DEFAULT 0,
    Item5 INTEGER NOT NULL DEFAULT 0,
    Item6 INTEGER NOT NULL DEFAULT 0,
    Item7 INTEGER NOT NULL DEFAULT 0,
    Item8 INTEGER NOT NULL DEFAULT 0,
    Item9 INTEGER NOT NULL DEFAULT 0,
    合计 INTEGER NOT NULL DEFAULT 0
);

-- Both are kept by the database itself, in the same transaction as every save, edit and
-- delete, whoever writes.
CREATE TRIGGER jimian_search_insert AFTER INSERT ON jimian BEGIN
    INSERT OR IGNORE INTO jimian_grams (gram, row)
        SELECT unicode(lower(substr(new.姓名, i, 1))), new.rowid FROM jimian_gram_positions
        WHERE i <= length(new.姓名);
    INSERT OR IGNORE INTO jimian_grams (gram, row)
        SELECT 0, new.rowid WHERE length(new.姓名) > 255;
    INSERT OR IGNORE INTO jimian_grams (gram, row)
        SELECT -1 - CAST(substr(CAST(new.单号 AS TEXT), i, 3) AS INTEGER), new.rowid
        FROM jimian_gram_positions WHERE i <= length(CAST(new.单号 AS TEXT)) - 2;
    INSERT INTO jimian_days (day, receipts, 疫苗款, 计免金, 妇幼金, 接种证, 出生证明, 其它,
            Item1, Item2, Item3, Item4, Item5, Item6, Item7, Item8, Item9, 合计)
        SELECT substr(new.收费日期, 1, 10), 1, coalesce(new.疫苗款, 0), coalesce(new.计免金, 0),
            coalesce(new.妇幼金, 0), coalesce(new.接种证, 0), coalesce(new.出生证明, 0),
            coalesce(new.其它, 0), coalesce(new.Item1, 0), coalesce(new.Item2, 0),
            coalesce(new.Item3, 0), coalesce(new.Item4, 0), coalesce(new.Item5, 0),
            coalesce(new.Item6, 0), coalesce(new.Item7, 0), coalesce(new.Item8, 0),
            coalesce(new.Item9, 0), coalesce(new.合计, 0)
        WHERE new.收费日期 IS NOT NULL
        ON CONFLICT (day) DO UPDATE SET receipts = receipts + 1,
            疫苗款 = 疫苗款 + excluded.疫苗款, 计免金 = 计免金 + excluded.计免金,
            妇幼金 = 妇幼金 + excluded.妇幼金, 接种证 = 接种证 + excluded.接种证,
            出生证明 = 出生证明 + excluded.出生证明, 其它 = 其它 + excluded.其它,
            Item1 = Item1 + excluded.Item1, Item2 = Item2 + excluded.Item2,
            Item3 = Item3 + excluded.Item3, Item4 = Item4 + excluded.Item4,
            Item5 = Item5 + excluded.Item5, Item6 = Item6 + excluded.Item6,
            Item7 = Item7 + excluded.Item7, Item8 = Item8 + excluded.Item8,
            Item9 = Item9 + excluded.Item9, 合计 = 合计 + excluded.合计;
END;

CREATE TRIGGER jimian_search_delete AFTER DELETE ON jimian BEGIN
    DELETE FROM jimian_grams WHERE row = old.rowid AND gram IN (
        SELECT unicode(lower(substr(old.姓名, i, 1))) FROM jimian_gram_positions
        WHERE i <= length(old.姓名)
        UNION SELECT 0
        UNION SELECT -1 - CAST(substr(CAST(old.单号 AS TEXT), i, 3) AS INTEGER)
        FROM jimian_gram_positions WHERE i <= length(CAST(old.单号 AS TEXT)) - 2);
    UPDATE jimian_days SET receipts = receipts - 1,
            疫苗款 = 疫苗款 - coalesce(old.疫苗款, 0), 计免金 = 计免金 - coalesce(old.计免金, 0),
            妇幼金 = 妇幼金 - coalesce(old.妇幼金, 0), 接种证 = 接种证 - coalesce(old.接种证, 0),
            出生证明 = 出生证明 - coalesce(old.出生证明, 0), 其它 = 其它 - coalesce(old.其它, 0),
            Item1 = Item1 - coalesce(old.Item1, 0), Item2 = Item2 - coalesce(old.Item2, 0),
            Item3 = Item3 - coalesce(old.Item3, 0), Item4 = Item4 - coalesce(old.Item4, 0),
            Item5 = Item5 - coalesce(old.Item5, 0), Item6 = Item6 - coalesce(old.Item6, 0),
            Item7 = Item7 - coalesce(old.Item7, 0), Item8 = Item8 - coalesce(old.Item8, 0),
            Item9 = Item9 - coalesce(old.Item9, 0), 合计 = 合计 - coalesce(old.合计, 0)
        WHERE day = substr(old.收费日期, 1, 10);
END;

-- An edit may change the name, the number, the amounts and the date: the old row's part
-- is taken out and the new row's put in, as for a delete and an insert.
CREATE TRIGGER jimian_search_update AFTER UPDATE ON jimian BEGIN
    DELETE FROM jimian_grams WHERE row = old.rowid AND gram IN (
        SELECT unicode(lower(substr(old.姓名, i, 1))) FROM jimian_gram_positions
        WHERE i <= length(old.姓名)
        UNION SELECT 0
        UNION SELECT -1 - CAST(substr(CAST(old.单号 AS TEXT), i, 3) AS INTEGER)
        FROM jimian_gram_positions WHERE i <= length(CAST(old.单号 AS TEXT)) - 2);
    INSERT OR IGNORE INTO jimian_grams (gram, row)
        SELECT unicode(lower(substr(new.姓名, i, 1))), new.rowid FROM jimian_gram_positions
        WHERE i <= length(new.姓名);
    INSERT OR IGNORE INTO jimian_grams (gram, row)
        SELECT 0, new.rowid WHERE length(new.姓名) > 255;
    INSERT OR IGNORE INTO jimian_grams (gram, row)
        SELECT -1 - CAST(substr(CAST(new.单号 AS TEXT), i, 3) AS INTEGER), new.rowid
        FROM jimian_gram_positions WHERE i <= length(CAST(new.单号 AS TEXT)) - 2;
    UPDATE jimian_days SET receipts = receipts - 1,
            疫苗款 = 疫苗款 - coalesce(old.疫苗款, 0), 计免金 = 计免金 - coalesce(old.计免金, 0),
            妇幼金 = 妇幼金 - coalesce(old.妇幼金, 0), 接种证 = 接种证 - coalesce(old.接种证, 0),
            出生证明 = 出生证明 - coalesce(old.出生证明, 0), 其它 = 其它 - coalesce(old.其它, 0),
            Item1 = Item1 - coalesce(old.Item1, 0), Item2 = Item2 - coalesce(old.Item2, 0),
            Item3 = Item3 - coalesce(old.Item3, 0), Item4 = Item4 - coalesce(old.Item4, 0),
            Item5 = Item5 - coalesce(old.Item5, 0), Item6 = Item6 - coalesce(old.Item6, 0),
            Item7 = Item7 - coalesce(old.Item7, 0), Item8 = Item8 - coalesce(old.Item8, 0),
            Item9 = Item9 - coalesce(old.Item9, 0), 合计 = 合计 - coalesce(old.合计, 0)
        WHERE day = substr(old.收费日期, 1, 10);
    INSERT INTO jimian_days (day, receipts, 疫苗款, 计免金, 妇幼金, 接种证, 出生证明, 其它,
            Item1, Item2, Item3, Item4, Item5, Item6, Item7, Item8, Item9, 合计)
        SELECT substr(new.收费日期, 1, 10), 1, coalesce(new.疫苗款, 0), coalesce(new.计免金, 0),
            coalesce(new.妇幼金, 0), coalesce(new.接种证, 0), coalesce(new.出生证明, 0),
            coalesce(new.其它, 0), coalesce(new.Item1, 0), coalesce(new.Item2, 0),
            coalesce(new.Item3, 0), coalesce(new.Item4, 0), coalesce(new.Item5, 0),
            coalesce(new.Item6, 0), coalesce(new.Item7, 0), coalesce(new.Item8, 0),
            coalesce(new.Item9, 0), coalesce(new.合计, 0)
        WHERE new.收费日期 IS NOT NULL
        ON CONFLICT (day) DO UPDATE SET receipts = receipts + 1,
            疫苗款 = 疫苗款 + excluded.疫苗款, 计免金 = 计免金 + excluded.计免金,
            妇幼金 = 妇幼金 + excluded.妇幼金, 接种证 = 接种证 + excluded.接种证,
            出生证明 = 出生证明 + excluded.出生证明, 其它 = 其它 + excluded.其它,
            Item1 = Item1 + excluded.Item1, Item2 = Item2 + excluded.Item2,
            Item3 = Item3 + excluded.Item3, Item4 = Item4 + excluded.Item4,
            Item5 = Item5 + excluded.Item5, Item6 = Item6 + excluded.Item6,
            Item7 = Item7 + excluded.Item7, Item8 = Item8 + excluded.Item8,
            Item9 = Item9 + excluded.Item9, 合计 = 合计 + excluded.合计;
END;

-- The receipts already there: their grams in order (far quicker than one by one) and
-- their days.
INSERT OR IGNORE INTO jimian_grams (gram, row)
    SELECT * FROM (
        SELECT unicode(lower(substr(j.姓名, p.i, 1))) AS gram, j.rowid AS row
        FROM jimian j JOIN jimian_gram_positions p ON p.i <= length(j.姓名)
        UNION ALL SELECT 0, rowid FROM jimian WHERE length(姓名) > 255
        UNION ALL SELECT -1 - CAST(substr(CAST(j.单号 AS TEXT), p.i, 3) AS INTEGER), j.rowid
        FROM jimian j JOIN jimian_gram_positions p ON p.i <= length(CAST(j.单号 AS TEXT)) - 2)
    ORDER BY 1, 2;
INSERT INTO jimian_days (day, receipts, 疫苗款, 计免金, 妇幼金, 接种证, 出生证明, 其它,
        Item1, Item2, Item3, Item4, Item5, Item6, Item7, Item8, Item9, 合计)
    SELECT substr(收费日期, 1, 10), count(*), sum(coalesce(疫苗款, 0)), sum(coalesce(计免金, 0)),
        sum(coalesce(妇幼金, 0)), sum(coalesce(接种证, 0)), sum(coalesce(出生证明, 0)),
        sum(coalesce(其它, 0)), sum(coalesce(Item1, 0)), sum(coalesce(Item2, 0)),
        sum(coalesce(Item3, 0)), sum(coalesce(Item4, 0)), sum(coalesce(Item5, 0)),
        sum(coalesce(Item6, 0)), sum(coalesce(Item7, 0)), sum(coalesce(Item8, 0)),
        sum(coalesce(Item9, 0)), sum(coalesce(合计, 0))
    FROM jimian WHERE 收费日期 IS NOT NULL GROUP BY 1;
