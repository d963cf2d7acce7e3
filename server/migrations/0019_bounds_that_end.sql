-- Known addresses last for a time from the code (or new password) that made them known; those
-- known before count from now.
ALTER TABLE known_addresses ADD COLUMN known_at INTEGER NOT NULL DEFAULT 0;
UPDATE known_addresses SET known_at = CAST(strftime('%s', 'now') AS INTEGER);
-- Rows counted for nothing for a day are found by their last count and deleted.
CREATE INDEX growing_bounds_by_last_count ON growing_bounds(last_counted);
-- Reset mails are bounded by account alone now.
DELETE FROM growing_bounds WHERE what = 'resetMail';
