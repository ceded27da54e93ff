-- Searches by a fragment and totals by period without reading every receipt.
--
-- jimian_grams: for every receipt, each character of its name (its code, ASCII letters in
-- lower case, as names match without regard to their case) and each run of three digits
-- of its receipt number (-1 - the three digits' value), so a search for 李 or for 803
-- reads the receipts that hold them and no others. A name longer than 255 characters is
-- marked with 0 and is always checked.
CREATE TABLE jimian_grams (
    gram BIGINT NOT NULL,
    row BIGINT NOT NULL,
    PRIMARY KEY (gram, row)
);

CREATE FUNCTION jimian_grams_of(person TEXT, receipt BIGINT) RETURNS SETOF BIGINT
LANGUAGE sql IMMUTABLE AS $$
    SELECT ascii(lower(substr(person, i, 1) COLLATE "C"))::BIGINT
        FROM generate_series(1, least(coalesce(length(person), 0), 255)) AS i
    UNION SELECT 0 WHERE length(person) > 255
    UNION SELECT -1 - substr(receipt::TEXT, i, 3)::BIGINT
        FROM generate_series(1, length(receipt::TEXT) - 2) AS i
$$;

-- jimian_days: per day of charging, the number of receipts and the sum of every amount.
CREATE TABLE jimian_days (
    day TEXT COLLATE "C" PRIMARY KEY,
    receipts BIGINT NOT NULL DEFAULT 0,
    疫苗款 BIGINT NOT NULL DEFAULT 0,
    计免金 BIGINT NOT NULL DEFAULT 0,
    妇幼金 BIGINT NOT NULL DEFAULT 0,
    接种证 BIGINT NOT NULL DEFAULT 0,
    出生证明 BIGINT NOT NULL DEFAULT 0,
    其它 BIGINT NOT NULL DEFAULT 0,
    Item1 BIGINT NOT NULL DEFAULT 0,
    Item2 BIGINT NOT NULL DEFAULT 0,
    Item3 BIGINT NOT NULL DEFAULT 0,
    Item4 BIGINT NOT NULL DEFAULT 0,
    Item5 BIGINT NOT NULL DEFAULT 0,
    Item6 BIGINT NOT NULL DEFAULT 0,
    Item7 BIGINT NOT NULL DEFAULT 0,
    Item8 BIGINT NOT NULL DEFAULT 0,
    Item9 BIGINT NOT NULL DEFAULT 0,
    合计 BIGINT NOT NULL DEFAULT 0
);

-- Both are kept by the database itself, in the same transaction as every save, edit and
-- delete, whoever writes: the rows a statement takes out leave them, the rows it puts in
-- join them (an edit does both).
CREATE FUNCTION jimian_search_change() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP <> 'INSERT' THEN
        DELETE FROM jimian_grams AS g USING (
            SELECT DISTINCT gram, o.rowid FROM old_rows AS o, jimian_grams_of(o.姓名, o.单号) AS gram
        ) AS gone
        WHERE g.gram = gone.gram AND g.row = gone.rowid;
        INSERT INTO jimian_days AS d (
            day, receipts, 疫苗款, 计免金, 妇幼金, 接种证, 出生证明, 其它, Item1, Item2, Item3, Item4, Item5,
            Item6, Item7, Item8, Item9, 合计)
        SELECT
            substr(收费日期, 1, 10), -count(*), -sum(coalesce(疫苗款, 0)), -sum(coalesce(计免金, 0)),
            -sum(coalesce(妇幼金, 0)), -sum(coalesce(接种证, 0)), -sum(coalesce(出生证明, 0)),
            -sum(coalesce(其它, 0)), -sum(coalesce(Item1, 0)), -sum(coalesce(Item2, 0)),
            -sum(coalesce(Item3, 0)), -sum(coalesce(Item4, 0)), -sum(coalesce(Item5, 0)),
            -sum(coalesce(Item6, 0)), -sum(coalesce(Item7, 0)), -sum(coalesce(Item8, 0)),
            -sum(coalesce(Item9, 0)), -sum(coalesce(合计, 0))
        FROM old_rows WHERE 收费日期 IS NOT NULL GROUP BY 1
        ON CONFLICT (day) DO UPDATE SET
            receipts = d.receipts + excluded.receipts, 疫苗款 = d.疫苗款 + excluded.疫苗款,
            计免金 = d.计免金 + excluded.计免金, 妇幼金 = d.妇幼金 + excluded.妇幼金,
            接种证 = d.接种证 + excluded.接种证, 出生证明 = d.出生证明 + excluded.出生证明,
            其它 = d.其它 + excluded.其它, Item1 = d.Item1 + excluded.Item1,
            Item2 = d.Item2 + excluded.Item2, Item3 = d.Item3 + excluded.Item3,
            Item4 = d.Item4 + excluded.Item4, Item5 = d.Item5 + excluded.Item5,
            Item6 = d.Item6 + excluded.Item6, Item7 = d.Item7 + excluded.Item7,
            Item8 = d.Item8 + excluded.Item8, Item9 = d.Item9 + excluded.Item9,
            合计 = d.合计 + excluded.合计;
    END IF;
    IF TG_OP <> 'DELETE' THEN
        INSERT INTO jimian_grams (gram, row)
            SELECT DISTINCT gram, n.rowid FROM new_rows AS n, jimian_grams_of(n.姓名, n.单号) AS gram
            ORDER BY 1, 2
            ON CONFLICT DO NOTHING;
        INSERT INTO jimian_days AS d (
            day, receipts, 疫苗款, 计免金, 妇幼金, 接种证, 出生证明, 其它, Item1, Item2, Item3, Item4, Item5,
            Item6, Item7, Item8, Item9, 合计)
        SELECT
            substr(收费日期, 1, 10), count(*), sum(coalesce(疫苗款, 0)), sum(coalesce(计免金, 0)),
            sum(coalesce(妇幼金, 0)), sum(coalesce(接种证, 0)), sum(coalesce(出生证明, 0)),
            sum(coalesce(其它, 0)), sum(coalesce(Item1, 0)), sum(coalesce(Item2, 0)),
            sum(coalesce(Item3, 0)), sum(coalesce(Item4, 0)), sum(coalesce(Item5, 0)),
            sum(coalesce(Item6, 0)), sum(coalesce(Item7, 0)), sum(coalesce(Item8, 0)),
            sum(coalesce(Item9, 0)), sum(coalesce(合计, 0))
        FROM new_rows WHERE 收费日期 IS NOT NULL GROUP BY 1
        ON CONFLICT (day) DO UPDATE SET
            receipts = d.receipts + excluded.receipts, 疫苗款 = d.疫苗款 + excluded.疫苗款,
            计免金 = d.计免金 + excluded.计免金, 妇幼金 = d.妇幼金 + excluded.妇幼金,
            接种证 = d.接种证 + excluded.接种证, 出生证明 = d.出生证明 + excluded.出生证明,
            其它 = d.其它 + excluded.其它, Item1 = d.Item1 + excluded.Item1,
            Item2 = d.Item2 + excluded.Item2, Item3 = d.Item3 + excluded.Item3,
            Item4 = d.Item4 + excluded.Item4, Item5 = d.Item5 + excluded.Item5,
            Item6 = d.Item6 + excluded.Item6, Item7 = d.Item7 + excluded.Item7,
            Item8 = d.Item8 + excluded.Item8, Item9 = d.Item9 + excluded.Item9,
            合计 = d.合计 + excluded.合计;
    END IF;
    RETURN NULL;
END $$;
CREATE TRIGGER jimian_search_insert AFTER INSERT ON jimian REFERENCING NEW TABLE AS new_rows
    FOR EACH STATEMENT EXECUTE FUNCTION jimian_search_change();
CREATE TRIGGER jimian_search_delete AFTER DELETE ON jimian REFERENCING OLD TABLE AS old_rows
    FOR EACH STATEMENT EXECUTE FUNCTION jimian_search_change();
CREATE TRIGGER jimian_search_update AFTER UPDATE ON jimian
    REFERENCING OLD TABLE AS old_rows NEW TABLE AS new_rows
    FOR EACH STATEMENT EXECUTE FUNCTION jimian_search_change();

-- The receipts already there (a database made before this step) join them as one
-- statement's rows would.
INSERT INTO jimian_grams (gram, row)
    SELECT DISTINCT gram, j.rowid FROM jimian AS j, jimian_grams_of(j.姓名, j.单号) AS gram
    ORDER BY 1, 2;
INSERT INTO jimian_days (
            day, receipts, 疫苗款, 计免金, 妇幼金, 接种证, 出生证明, 其它, Item1, Item2, Item3, Item4, Item5,
            Item6, Item7, Item8, Item9, 合计)
SELECT
            substr(收费日期, 1, 10), count(*), sum(coalesce(疫苗款, 0)), sum(coalesce(计免金, 0)),
            sum(coalesce(妇幼金, 0)), sum(coalesce(接种证, 0)), sum(coalesce(出生证明, 0)),
            sum(coalesce(其它, 0)), sum(coalesce(Item1, 0)), sum(coalesce(Item2, 0)),
            sum(coalesce(Item3, 0)), sum(coalesce(Item4, 0)), sum(coalesce(Item5, 0)),
            sum(coalesce(Item6, 0)), sum(coalesce(Item7, 0)), sum(coalesce(Item8, 0)),
            sum(coalesce(Item9, 0)), sum(coalesce(合计, 0))
FROM jimian WHERE 收费日期 IS NOT NULL GROUP BY 1;
