-- Each new charge carries a token that its desk drew before the first attempt to save it.
-- A save tried again after its answer was lost (with the connection to a server) finds
-- the charge already stored by its token, instead of storing it a second time.
ALTER TABLE jimian ADD COLUMN SaveToken INTEGER;
CREATE UNIQUE INDEX jimian_SaveToken ON jimian (SaveToken) WHERE SaveToken IS NOT NULL;
