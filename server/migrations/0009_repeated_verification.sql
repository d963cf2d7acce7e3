-- The code that verified a session, as its digest: the same verification sent again by that
-- session (its first reply lost) is answered as the first one was.
ALTER TABLE sessions ADD COLUMN verified_code_digest TEXT;
