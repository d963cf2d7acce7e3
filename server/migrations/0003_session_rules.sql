-- A session opens the verification calls only until its code is accepted, and ends after it
-- has been idle too long. Sessions of participants who had verified a code stay open.
ALTER TABLE sessions ADD COLUMN verified INTEGER NOT NULL DEFAULT 0;
ALTER TABLE sessions ADD COLUMN last_used_at INTEGER NOT NULL DEFAULT 0;
UPDATE sessions SET verified = (SELECT verified FROM users WHERE users.id = sessions.user_id),
                    last_used_at = CAST(strftime('%s', 'now') AS INTEGER);
