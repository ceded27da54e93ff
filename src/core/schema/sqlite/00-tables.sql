-- JiMian.dat: the charge desk's data. Amounts are whole ten-thousandths of a yuan,
-- dates are text yyyy-MM-dd and moments yyyy-MM-dd HH:mm:ss, so both sort as dates.

CREATE TABLE jimian (
    单号 INTEGER NOT NULL,
    姓名 TEXT,
    父亲姓名 TEXT,
    母亲姓名 TEXT,
    性别 TEXT,
    出生日期 TEXT,
    收费日期 TEXT,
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
CREATE UNIQUE INDEX jimian_单号 ON jimian (单号);
CREATE INDEX jimian_收费日期 ON jimian (收费日期);
CREATE INDEX jimian_姓名 ON jimian (姓名 COLLATE NOCASE);

-- Receipts per block of 1024 row ids, kept by triggers, so the position of any receipt
-- in the charge window's navigator is found without counting the whole table.
CREATE TABLE jimian_blocks (
    block INTEGER PRIMARY KEY,
    rows INTEGER NOT NULL
);
CREATE TRIGGER jimian_blocks_insert AFTER INSERT ON jimian BEGIN
    INSERT INTO jimian_blocks (block, rows) VALUES (new.rowid / 1024, 1)
        ON CONFLICT (block) DO UPDATE SET rows = rows + 1;
END;
CREATE TRIGGER jimian_blocks_delete AFTER DELETE ON jimian BEGIN
    UPDATE jimian_blocks SET rows = rows - 1 WHERE block = old.rowid / 1024;
END;

CREATE TABLE XiangMu (
    编号 TEXT NOT NULL,
    名称 TEXT NOT NULL,
    拼音码 TEXT,
    单价 INTEGER,
    单位 TEXT,
    费用归类 TEXT,
    备注 TEXT
);
CREATE UNIQUE INDEX XiangMu_编号 ON XiangMu (编号);
CREATE UNIQUE INDEX XiangMu_名称 ON XiangMu (名称);
CREATE INDEX XiangMu_拼音码 ON XiangMu (拼音码);
CREATE INDEX XiangMu_费用归类 ON XiangMu (费用归类);

CREATE TABLE Item (
    Item TEXT NOT NULL,
    项目名称 TEXT NOT NULL
);
CREATE UNIQUE INDEX Item_Item ON Item (Item);
CREATE UNIQUE INDEX Item_项目名称 ON Item (项目名称);

-- Which categories are offered: one row, fifteen yes/no fields in this order.
CREATE TABLE Setup (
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
    Item9 INTEGER NOT NULL DEFAULT 0
);

-- Operators; Pwd holds a salted Argon2id hash, never the password itself.
CREATE TABLE Sysuser (
    ID TEXT NOT NULL,
    Name TEXT NOT NULL,
    Pwd TEXT
);
CREATE UNIQUE INDEX Sysuser_ID ON Sysuser (ID);
CREATE UNIQUE INDEX Sysuser_Name ON Sysuser (Name);

CREATE TABLE System (
    Ver TEXT
);

-- Page set-up of printed lists.
CREATE TABLE PrintSetup (
    Section TEXT NOT NULL,
    Key TEXT NOT NULL,
    Value TEXT
);
CREATE UNIQUE INDEX PrintSetup_Key ON PrintSetup (Section, Key);
