-- Operators' roles. A 管理员 manages operators, the options and restores and may change any
-- receipt; a 收费员 charges and changes only their own receipts of their open shift.
-- admin is a 管理员, every other operator made before roles a 收费员; without an admin the
-- first operator in stored order is the 管理员, so there is always one. A disabled operator
-- leaves the login list but stays, since receipts and the trail name them.
ALTER TABLE Sysuser ADD COLUMN 角色 TEXT NOT NULL DEFAULT '收费员';
ALTER TABLE Sysuser ADD COLUMN 启用 INTEGER NOT NULL DEFAULT 1;
ALTER TABLE Sysuser ADD COLUMN 须改密码 INTEGER NOT NULL DEFAULT 0;
ALTER TABLE Sysuser ADD COLUMN 上次登录 TEXT;
UPDATE Sysuser SET 角色 = '管理员' WHERE Name = 'admin';
UPDATE Sysuser SET 角色 = '管理员'
    WHERE rowid = (SELECT min(rowid) FROM Sysuser)
    AND NOT EXISTS (SELECT 1 FROM Sysuser WHERE 角色 = '管理员');

-- The trail also keeps what happened beside the receipts (a refusal, a role set, a password
-- reset, a change of shift, a close and its reopening), said in words; their 单号 is 0.
ALTER TABLE CaoZuoJiLu ADD COLUMN 说明 TEXT;

-- Closed shifts: an operator's shift number N of a day ran from its start to its close,
-- and the cashier counted the drawer (实点现金) against what it should hold (应有现金).
-- A 管理员 may reopen the last close of an operator's day; the row stays, marked reopened.
CREATE TABLE BanCi (
    操作员 TEXT NOT NULL,
    日期 TEXT NOT NULL,
    班号 INTEGER NOT NULL,
    开始 TEXT NOT NULL,
    结束 TEXT NOT NULL,
    实点现金 INTEGER NOT NULL,
    应有现金 INTEGER NOT NULL,
    结账人 TEXT NOT NULL,
    结账时间 TEXT NOT NULL,
    重开人 TEXT,
    重开时间 TEXT,
    重开原因 TEXT
);
CREATE INDEX BanCi_操作员 ON BanCi (操作员, 日期);
CREATE UNIQUE INDEX BanCi_班号 ON BanCi (操作员, 日期, 班号) WHERE 重开时间 IS NULL;
