-- A shift (班次) is a row from the moment it opens, at its operator's first save after a
-- login or a close, until its close (结账); 编号 names it. Every receipt carries the shift
-- it was taken in (班次), and every row of the trail that moves money the shift open when
-- it was made, both written in the save's own transaction: a close counts what carries its
-- shift and nothing else, and its times (the server's) only describe it. A shift runs until
-- it is closed, across midnight too, and belongs to the day it started (第 N 班 of that
-- day). A reopened shift is open again; the trail keeps what its close said. Shifts made
-- afterwards for receipts from before shifts were kept (by this step, or by an import) are
-- closed, carry no count and are marked 补建. An open shift has no 结账时间; an operator has
-- one at most. 编号 is the row's number, as in the embedded file.
-- A close undone by a reopening was kept beside the close that followed it: the trail holds
-- what it said, and its receipts are those of the close after it.
DELETE FROM BanCi WHERE 重开时间 IS NOT NULL;
ALTER TABLE BanCi ADD COLUMN 编号 BIGINT;
ALTER TABLE BanCi ADD COLUMN 补建 INTEGER NOT NULL DEFAULT 0;
UPDATE BanCi SET 编号 = rowid;
ALTER TABLE BanCi ALTER COLUMN 编号 SET NOT NULL;
CREATE UNIQUE INDEX BanCi_编号 ON BanCi (编号);
CREATE FUNCTION BanCi_number() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    NEW.编号 := coalesce(NEW.编号, NEW.rowid);
    RETURN NEW;
END $$;
CREATE TRIGGER BanCi_number BEFORE INSERT ON BanCi
    FOR EACH ROW EXECUTE FUNCTION BanCi_number();
ALTER TABLE BanCi ALTER COLUMN 结束 DROP NOT NULL;
ALTER TABLE BanCi ALTER COLUMN 实点现金 DROP NOT NULL;
ALTER TABLE BanCi ALTER COLUMN 应有现金 DROP NOT NULL;
ALTER TABLE BanCi ALTER COLUMN 结账人 DROP NOT NULL;
ALTER TABLE BanCi ALTER COLUMN 结账时间 DROP NOT NULL;
DROP INDEX BanCi_班号;
CREATE UNIQUE INDEX BanCi_班号 ON BanCi (操作员, 日期, 班号);
CREATE UNIQUE INDEX BanCi_未结账 ON BanCi (操作员) WHERE 结账时间 IS NULL;

ALTER TABLE jimian ADD COLUMN 班次 BIGINT;
CREATE INDEX jimian_班次 ON jimian (班次);
ALTER TABLE CaoZuoJiLu ADD COLUMN 班次 BIGINT;
CREATE INDEX CaoZuoJiLu_班次 ON CaoZuoJiLu (班次, 操作);

-- A close's print is marked per close: RiJie keeps the day's closes of the whole desk (班次
-- 0) and each shift's close by its 编号.
ALTER TABLE RiJie ADD COLUMN 班次 BIGINT NOT NULL DEFAULT 0;
DROP INDEX RiJie_日期;
CREATE UNIQUE INDEX RiJie_日期 ON RiJie (日期, 操作员, 班次);

-- The receipts and trail rows already there join the shifts they were taken in: a close's
-- receipts are its operator's between its start and its end. Placing them changes neither
-- what the search nor the day totals are made of, nor what the trail says.
ALTER TABLE jimian DISABLE TRIGGER jimian_search_update;
ALTER TABLE CaoZuoJiLu DISABLE TRIGGER CaoZuoJiLu_keep;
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
CREATE TEMP TABLE shift_days ON COMMIT DROP AS
    SELECT 操作员, 日期, min(时间) AS 开始,
        操作员 <> '' AND 日期 >= to_char(localtimestamp, 'YYYY-MM-DD') AS 未结账
    FROM (SELECT coalesce(收费员, '') AS 操作员, substr(收费日期, 1, 10) AS 日期, 收费日期 AS 时间
            FROM jimian WHERE 班次 IS NULL AND 收费日期 IS NOT NULL
        UNION ALL
        SELECT 操作员, substr(时间, 1, 10), 时间 FROM CaoZuoJiLu
            WHERE 班次 IS NULL AND 操作 IN ('新增', '修改', '删除')) AS loose
    GROUP BY 操作员, 日期;
INSERT INTO BanCi (操作员, 日期, 班号, 开始, 结束, 结账时间, 补建)
    SELECT 操作员, 日期,
        1 + coalesce((SELECT max(班号) FROM BanCi AS b
            WHERE b.操作员 = d.操作员 AND b.日期 = d.日期), 0),
        日期 || ' 00:00:00', 日期 || ' 23:59:59', 日期 || ' 23:59:59', 1
    FROM shift_days AS d WHERE NOT 未结账;
INSERT INTO BanCi (操作员, 日期, 班号, 开始)
    SELECT 操作员, to_char(localtimestamp, 'YYYY-MM-DD'),
        1 + coalesce((SELECT max(班号) FROM BanCi AS b
            WHERE b.操作员 = d.操作员 AND b.日期 = to_char(localtimestamp, 'YYYY-MM-DD')), 0),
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
ALTER TABLE jimian ENABLE TRIGGER jimian_search_update;
ALTER TABLE CaoZuoJiLu ENABLE TRIGGER CaoZuoJiLu_keep;
