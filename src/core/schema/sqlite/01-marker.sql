-- Marks the file as the charge desk's database, so a file of anything else is recognised
-- and left untouched; it also records which schema steps the file has had.
CREATE TABLE Morvane (
    Name TEXT PRIMARY KEY,
    Value TEXT
);
INSERT INTO Morvane (Name, Value) VALUES ('database', 'JiMian');
