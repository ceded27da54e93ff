-- Who took each receipt, who changed it last and when; empty for receipts from before.
ALTER TABLE jimian ADD COLUMN 收费员 TEXT;
ALTER TABLE jimian ADD COLUMN 修改员 TEXT;
ALTER TABLE jimian ADD COLUMN 修改时间 TEXT;

-- The trail of every change to a receipt, written in the same transaction as the change:
-- its moment, operator and action (新增, 修改, 删除), the receipt's number and name, and
-- every amount before (原…) and after. The side without a receipt (before a 新增, after a
-- 删除) is empty. Rows are only ever added.
CREATE TABLE CaoZuoJiLu (
    时间 TEXT NOT NULL,
    操作员 TEXT NOT NULL,
    操作 TEXT NOT NULL,
    单号 INTEGER NOT NULL,
    姓名 TEXT,
    原疫苗款 INTEGER,
    原计免金 INTEGER,
    原妇幼金 INTEGER,
    原接种证 INTEGER,
    原出生证明 INTEGER,
    原其它 INTEGER,
    原Item1 INTEGER,
    原Item2 INTEGER,
    原Item3 INTEGER,
    原Item4 INTEGER,
    原Item5 INTEGER,
    原Item6 INTEGER,
    原Item7 INTEGER,
    原Item8 INTEGER,
    原Item9 INTEGER,
    原合计 INTEGER,
    疫苗款 INTEGER,
    计免金 INTEGER,
    妇幼金 INTEGER,
    接种证 INTEGER,
    出生证明 INTEGER,
    其它 INTEGER,
    Item1 INTEGER,
    Item2 INTEGER,
    Item3 INTEGER,
    Item4 INTEGER,
    Item5 INTEGER,
    Item6 INTEGER,
    Item7 INTEGER,
    Item8 INTEGER,
    Item9 INTEGER,
    合计 INTEGER
);
CREATE INDEX CaoZuoJiLu_时间 ON CaoZuoJiLu (时间);
CREATE INDEX CaoZuoJiLu_操作员 ON CaoZuoJiLu (操作员, 时间);
CREATE TRIGGER CaoZuoJiLu_keep_update BEFORE UPDATE ON CaoZuoJiLu BEGIN
    SELECT RAISE(ABORT, '操作记录不能修改');
END;
CREATE TRIGGER CaoZuoJiLu_keep_delete BEFORE DELETE ON CaoZuoJiLu BEGIN
    SELECT RAISE(ABORT, '操作记录不能删除');
END;

-- Day closes printed: one row per day and operator (empty for the whole desk), with the
-- first print, so that every later print says it is a reprint.
CREATE TABLE RiJie (
    日期 TEXT NOT NULL,
    操作员 TEXT NOT NULL,
    首次打印 TEXT NOT NULL,
    打印人 TEXT,
    打印次数 INTEGER NOT NULL
);
CREATE UNIQUE INDEX RiJie_日期 ON RiJie (日期, 操作员);
