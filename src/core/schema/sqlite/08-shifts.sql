-- A shift (班次) is a row from the moment it opens, at its operator's first save after a
-- login or a close, until its close (结账); 编号 names it. Every receipt carries the shift
-- it was taken in (班次), and every row of the trail that moves money the shift open when
-- it was made, both written in the save's own transaction: a close counts what carries its
-- shift and nothing else, and its times only describe it. A shift runs until it is closed,
-- across midnight too, and belongs to the day it started (第 N 班 of that day). A reopened
-- shift is open again; the trail keeps what its close said. Shifts made afterwards for
-- receipts from before shifts were kept (by this step, or by an import) are closed, carry
-- no count and are marked 补建. An open shift has no 结账时间; an operator has one at most.
CREATE TABLE BanCi_shifts (
    编号 INTEGER PRIMARY KEY,
    操作员 TEXT NOT NULL,
    日期 TEXT NOT NULL,
    班号 INTEGER NOT NULL,
    开始 TEXT NOT NULL,
    结束 TEXT,
    实点现金 INTEGER,
    应有现金 INTEGER,
    结账人 TEXT,
    结账时间 TEXT,
    重开人 TEXT,
    重开时间 TEXT,
    重开原因 TEXT,
    补建 INTEGER NOT NULL DEFAULT 0
);
-- A close undone by a reopening was kept beside the close that followed it: the trail holds
-- what it said, and its receipts are those of the close after it.
INSERT INTO BanCi_shifts (操作员, 日期, 班号, 开始, 结束, 实点现金, 应有现金, 结账人, 结账时间)
    SELECT 操作员, 日期, 班号, 开始, 结束, 实点现金, 应有现金, 结账人, 结账时间 FROM BanCi
    WHERE 重开时间 IS NULL ORDER BY 结账时间, rowid;
DROP TABLE BanCi;
ALTER TABLE BanCi_shifts RENAME TO BanCi;
CREATE INDEX BanCi_操作员 ON BanCi (操作员, 日期);
CREATE UNIQUE INDEX BanCi_班号 ON BanCi (操作员, 日期, 班号);
CREATE UNIQUE INDEX BanCi_未结账 ON BanCi (操作员) WHERE 结账时间 IS NULL;

ALTER TABLE jimian ADD COLUMN 班次 INTEGER;
CREATE INDEX jimian_班次 ON jimian (班次);
ALTER TABLE CaoZuoJiLu ADD COLUMN 班次 INTEGER;
CREATE INDEX CaoZuoJiLu_班次 ON CaoZuoJiLu (班次, 操作);

-- A close's print is marked per close: RiJie keeps the day's closes of the whole desk (班次
-- 0) and each shift's close by its 编号.
ALTER TABLE RiJie ADD COLUMN 班次 INTEGER NOT NULL DEFAULT 0;
DROP INDEX RiJie_日期;
CREATE UNIQUE INDEX RiJie_日期 ON RiJie (日期, 操作员, 班次);

-- The search and the day totals follow an edit of what they are made of, and no other
-- update of a receipt (such as this step's).
DROP TRIGGER jimian_search_update;
CREATE TRIGGER jimian_search_update AFTER UPDATE OF 单号, 姓名, 收费日期, 疫苗款, 计免金, 妇幼金,
        接种证, 出生证明, 其它, Item1, Item2, Item3, Item4, Item5, Item6, Item7, Item8, Item9, 合计
        ON jimian BEGIN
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

-- The receipts and trail rows already there join the shifts they were taken in: a close's
-- receipts are its operator's between its start and its end.
DROP TRIGGER CaoZuoJiLu_keep_update;
UPDATE jimian SET 班次 = BanCi.编号 FROM BanCi
    WHERE jimian.收费员 = BanCi.操作员
    AND jimian.收费日期 >= BanCi.开始 AND jimian.收费日期 < BanCi.结束;
UPDATE CaoZuoJiLu SET 班次 = BanCi.编号 FROM BanCi
    WHERE CaoZuoJiLu.操作 IN ('新增', '修改', '删除') AND CaoZuoJiLu.操作员 = BanCi.操作员
    AND CaoZuoJiLu.时间 >= BanCi.开始 AND CaoZuoJiLu.时间 < BanCi.结束;

-- The rest, by operator and day: an operator's rows of today (or later) are their open
-- shift; those of earlier days, and receipts without an operator, a closed shift made now
-- for each day, spanning the day. A receipt without a charge date belongs to no day and no
-- shift.
CREATE TEMP TABLE shift_days AS
    SELECT 操作员, 日期, min(时间) AS 开始,
        操作员 <> '' AND 日期 >= date('now', 'localtime') AS 未结账
    FROM (SELECT coalesce(收费员, '') AS 操作员, substr(收费日期, 1, 10) AS 日期, 收费日期 AS 时间
            FROM jimian WHERE 班次 IS NULL AND 收费日期 IS NOT NULL
        UNION ALL
        SELECT 操作员, substr(时间, 1, 10), 时间 FROM CaoZuoJiLu
            WHERE 班次 IS NULL AND 操作 IN ('新增', '修改', '删除'))
    GROUP BY 操作员, 日期;
INSERT INTO BanCi (操作员, 日期, 班号, 开始, 结束, 结账时间, 补建)
    SELECT 操作员, 日期,
        1 + coalesce((SELECT max(班号) FROM BanCi AS b
            WHERE b.操作员 = d.操作员 AND b.日期 = d.日期), 0),
        日期 || ' 00:00:00', 日期 || ' 23:59:59', 日期 || ' 23:59:59', 1
    FROM shift_days AS d WHERE NOT 未结账;
INSERT INTO BanCi (操作员, 日期, 班号, 开始)
    SELECT 操作员, date('now', 'localtime'),
        1 + coalesce((SELECT max(班号) FROM BanCi AS b
            WHERE b.操作员 = d.操作员 AND b.日期 = date('now', 'localtime')), 0),
        min(开始)
    FROM shift_days AS d WHERE 未结账 GROUP BY 操作员;
UPDATE jimian SET 班次 = BanCi.编号 FROM BanCi
    WHERE jimian.班次 IS NULL AND BanCi.补建 = 1
    AND BanCi.操作员 = coalesce(jimian.收费员, '') AND BanCi.日期 = substr(jimian.收费日期, 1, 10);
UPDATE jimian SET 班次 = BanCi.编号 FROM BanCi
    WHERE jimian.班次 IS NULL AND jimian.收费日期 IS NOT NULL
    AND BanCi.结账时间 IS NULL AND BanCi.操作员 = jimian.收费员;
UPDATE CaoZuoJiLu SET 班次 = BanCi.编号 FROM BanCi
    WHERE CaoZuoJiLu.班次 IS NULL AND CaoZuoJiLu.操作 IN ('新增', '修改', '删除')
    AND BanCi.补建 = 1 AND BanCi.操作员 = CaoZuoJiLu.操作员
    AND BanCi.日期 = substr(CaoZuoJiLu.时间, 1, 10);
UPDATE CaoZuoJiLu SET 班次 = BanCi.编号 FROM BanCi
    WHERE CaoZuoJiLu.班次 IS NULL AND CaoZuoJiLu.操作 IN ('新增', '修改', '删除')
    AND BanCi.结账时间 IS NULL AND BanCi.操作员 = CaoZuoJiLu.操作员;
DROP TABLE shift_days;
CREATE TRIGGER CaoZuoJiLu_keep_update BEFORE UPDATE ON CaoZuoJiLu BEGIN
    SELECT RAISE(ABORT, '操作记录不能修改');
END;
