-- A kept call's run of acts (`acts`: the account, the enrolment, one questionnaire's steps) and
-- whether its key may still undo it (`correctable`: until a later act of the same run, by its
-- participant, is recorded). A call made without a session keeps its caller's address, by which
-- such keys are bounded.
ALTER TABLE call_keys ADD COLUMN acts TEXT;
ALTER TABLE call_keys ADD COLUMN correctable INTEGER NOT NULL DEFAULT 1;
ALTER TABLE call_keys ADD COLUMN address TEXT;
CREATE INDEX call_keys_by_acts ON call_keys(user_id, acts);
CREATE INDEX call_keys_by_address ON call_keys(address) WHERE address IS NOT NULL;
