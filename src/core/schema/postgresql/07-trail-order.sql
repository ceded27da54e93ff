-- The trail is read by moment and, within one moment, by row id: an index in that very
-- order reads a page without sorting the rows of a period, and counts a period's rows up
-- to a row id from the index alone. It serves every search by moment the old index served.
CREATE INDEX CaoZuoJiLu_时间_rowid ON CaoZuoJiLu (时间, rowid);
DROP INDEX CaoZuoJiLu_时间;
