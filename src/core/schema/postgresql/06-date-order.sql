-- Lists of charges are read by charge date and, within one moment, by row id: an index
-- in that very order reads a page without sorting the receipts of a moment. It serves
-- every search by charge date the old index served.
CREATE INDEX jimian_收费日期_rowid ON jimian (收费日期, rowid);
DROP INDEX jimian_收费日期;
