-- Each participant's chat token: the cloud authentication signs the participant's chat user in
-- with it, so it names their chat room. Random, minted on the first request and kept, so no one
-- can work it out from an id and another back end's participant never gets the same.
CREATE TABLE chat_tokens (
  user_id INTEGER PRIMARY KEY REFERENCES users(id),
  token TEXT NOT NULL UNIQUE,
  created_at INTEGER NOT NULL
);
