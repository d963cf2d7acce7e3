-- The calls made with an idempotency key, kept two days: a call whose key is here is a repeat.
-- A signed-in call's key is found by the digest of its bearer token (`token_digest`) or by the
-- participant its live session names (`user_id`, whose storage it counts toward); a call made
-- without a session (`token_digest` NULL) by its key and its exact words alone. `route` is the
-- method and path it was first sent to, `fingerprint` the digest of what it said, `changes` the
-- SQLite changeset its handler made, so that a repeat saying something else undoes it first.
CREATE TABLE call_keys (
  id INTEGER PRIMARY KEY,
  request_key TEXT NOT NULL,
  token_digest TEXT,
  user_id INTEGER,
  route TEXT NOT NULL,
  fingerprint TEXT NOT NULL,
  status INTEGER NOT NULL,
  reply TEXT NOT NULL,
  content_type TEXT NOT NULL,
  changes BLOB NOT NULL,
  created_at INTEGER NOT NULL
);
CREATE INDEX call_keys_by_key ON call_keys(request_key);
CREATE INDEX call_keys_by_age ON call_keys(created_at);

-- The keys kept before this table, carried over as far as they can be: each answers its
-- participant's same words with its first reply until its lifetime ends. What it said was kept
-- as another digest (`before-upgrade:`) and its route and changes were not kept (`route` empty),
-- so other words under it are refused rather than undone.
INSERT INTO call_keys (request_key, token_digest, user_id, route, fingerprint, status, reply, content_type, changes,
                       created_at)
SELECT request_key, NULL, user_id, '', 'before-upgrade:' || fingerprint, status, reply, content_type, X'', created_at
FROM request_keys;
DROP TABLE request_keys;

-- The files whose rows a keyed call let go (a photograph it replaced): kept on disk, served to
-- nobody, while the call's key may still undo it and bring their rows back.
CREATE TABLE held_files (
  stored_name TEXT PRIMARY KEY,
  call_key INTEGER NOT NULL,
  user_id INTEGER NOT NULL,
  bytes INTEGER NOT NULL
);
CREATE INDEX held_files_by_key ON held_files(call_key);
