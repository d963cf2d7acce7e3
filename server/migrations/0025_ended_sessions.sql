-- The sessions that ended for a reason the phone holding one is told: a sign-in on another phone
-- ('signedInElsewhere') or the participant's withdrawal ('withdrawn'), by their token's digest and
-- the account they were of (unknown for those kept before), a few of each account's latest kept
-- for 30 days.
ALTER TABLE sessions_ended_elsewhere RENAME TO ended_sessions;
ALTER TABLE ended_sessions ADD COLUMN user_id INTEGER;
ALTER TABLE ended_sessions ADD COLUMN why TEXT NOT NULL DEFAULT 'signedInElsewhere';
DROP INDEX sessions_ended_elsewhere_by_time;
CREATE INDEX ended_sessions_by_time ON ended_sessions(ended_at);
CREATE INDEX ended_sessions_by_account ON ended_sessions(user_id, ended_at);
