-- What a participant's records cost the listings that carry them: each record's stored bytes and
-- 1 KiB for what a listing adds to it (its id, dates, the participant's name). Kept by the
-- triggers, so every way a record is written counts.
ALTER TABLE users ADD COLUMN record_bytes INTEGER NOT NULL DEFAULT 0;
UPDATE users SET record_bytes = (SELECT COALESCE(SUM(LENGTH(CAST(fields AS BLOB)) + 1024), 0)
                                 FROM records WHERE records.user_id = users.id);
CREATE TRIGGER record_bytes_on_insert AFTER INSERT ON records BEGIN
  UPDATE users SET record_bytes = record_bytes + LENGTH(CAST(NEW.fields AS BLOB)) + 1024 WHERE id = NEW.user_id;
END;
CREATE TRIGGER record_bytes_on_update AFTER UPDATE OF fields ON records BEGIN
  UPDATE users SET record_bytes = record_bytes + LENGTH(CAST(NEW.fields AS BLOB)) - LENGTH(CAST(OLD.fields AS BLOB))
  WHERE id = NEW.user_id;
END;
CREATE TRIGGER record_bytes_on_delete AFTER DELETE ON records BEGIN
  UPDATE users SET record_bytes = record_bytes - LENGTH(CAST(OLD.fields AS BLOB)) - 1024 WHERE id = OLD.user_id;
END;
