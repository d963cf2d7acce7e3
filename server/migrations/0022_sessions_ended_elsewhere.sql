-- The sessions a sign-in on another phone ended, by their token's digest: a call that still
-- carries one is told why its session ended. A row goes 30 days after its session ended.
CREATE TABLE sessions_ended_elsewhere (
  token_digest TEXT PRIMARY KEY,
  ended_at INTEGER NOT NULL
);
CREATE INDEX sessions_ended_elsewhere_by_time ON sessions_ended_elsewhere(ended_at);
