-- Participants, their sign-in sessions and verification codes, and the demo study.
CREATE TABLE users (
  id INTEGER PRIMARY KEY,
  email TEXT NOT NULL UNIQUE COLLATE NOCASE,
  password_salt TEXT NOT NULL,
  password_hash TEXT NOT NULL,
  first_name TEXT NOT NULL DEFAULT '',
  last_name TEXT NOT NULL DEFAULT '',
  phone TEXT NOT NULL DEFAULT '',
  date_of_birth TEXT NOT NULL DEFAULT '',
  health_conditions TEXT NOT NULL DEFAULT '',
  verified INTEGER NOT NULL DEFAULT 0,
  push_enabled INTEGER NOT NULL DEFAULT 1,
  email_enabled INTEGER NOT NULL DEFAULT 1,
  study_invite_enabled INTEGER NOT NULL DEFAULT 1,
  withdrawn INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL
);

CREATE TABLE sessions (
  token TEXT PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id),
  created_at INTEGER NOT NULL
);

CREATE TABLE verification_codes (
  user_id INTEGER PRIMARY KEY REFERENCES users(id),
  code TEXT NOT NULL,
  created_at INTEGER NOT NULL
);

CREATE TABLE studies (
  id INTEGER PRIMARY KEY,
  title TEXT NOT NULL,
  description TEXT NOT NULL,
  consent_html TEXT NOT NULL
);

-- Where a participant stands in a study: 0 invited, 1 screening, 2 screened (waiting for
-- approval once photographs are in), 3 approved, 5 disqualified, 9 consented and enrolled.
CREATE TABLE enrolments (
  user_id INTEGER NOT NULL REFERENCES users(id),
  study_id INTEGER NOT NULL REFERENCES studies(id),
  status INTEGER NOT NULL DEFAULT 0,
  screening_position INTEGER NOT NULL DEFAULT 0,
  screened_at INTEGER,
  enrolled_at INTEGER,
  PRIMARY KEY (user_id, study_id)
);
