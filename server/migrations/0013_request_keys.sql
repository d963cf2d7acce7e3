-- The requests a participant made with an idempotency key, kept for at least a day: a request
-- with a key already here is a repeat, answered with the reply kept here. `fingerprint` is the
-- digest of what the request said; `made` what its handler made ({"what": [ids in order]}), so
-- that a repeat saying something else replaces those things rather than making more.
CREATE TABLE request_keys (
  user_id INTEGER NOT NULL REFERENCES users(id),
  request_key TEXT NOT NULL,
  fingerprint TEXT NOT NULL,
  status INTEGER NOT NULL,
  reply TEXT NOT NULL,
  content_type TEXT NOT NULL,
  made TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  PRIMARY KEY (user_id, request_key)
);
CREATE INDEX request_keys_by_age ON request_keys(created_at);

-- The texts a participant typed for a questionnaire answer's "other" choices, as the JSON object
-- the app sent them in (choice id to text); empty when none were sent.
ALTER TABLE answers ADD COLUMN other_texts TEXT NOT NULL DEFAULT '';
