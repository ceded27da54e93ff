-- Marks the database as the charge desk's, so a database of anything else is recognised
-- and left untouched; it also records which schema steps the database has had.
CREATE TABLE Morvane (
    Name TEXT COLLATE "C" PRIMARY KEY,
    Value TEXT COLLATE "C"
);
INSERT INTO Morvane (Name, Value) VALUES ('database', 'JiMian');
