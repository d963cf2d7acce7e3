-- What participants enter. Each record keeps the request's fields as the app sent them, as a
-- JSON object; the kind says which call stored it. Answers to step-by-step questionnaires are
-- kept one row per question, so going back shows the stored answer.
CREATE TABLE records (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id),
  kind TEXT NOT NULL,
  fields TEXT NOT NULL,
  created_at INTEGER NOT NULL
);
CREATE INDEX records_by_user_and_kind ON records(user_id, kind, id);

CREATE TABLE answers (
  user_id INTEGER NOT NULL REFERENCES users(id),
  questionnaire TEXT NOT NULL,
  task_id INTEGER NOT NULL,
  position INTEGER NOT NULL,
  answer TEXT NOT NULL,
  description TEXT NOT NULL,
  answered_at INTEGER NOT NULL,
  PRIMARY KEY (user_id, questionnaire, task_id, position)
);

-- Where a participant stands in each questionnaire: the position of the question on screen.
CREATE TABLE questionnaire_positions (
  user_id INTEGER NOT NULL REFERENCES users(id),
  questionnaire TEXT NOT NULL,
  task_id INTEGER NOT NULL,
  position INTEGER NOT NULL,
  PRIMARY KEY (user_id, questionnaire, task_id)
);

-- Pictures and recordings, stored as files in the server's folder under their stored name.
CREATE TABLE files (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id),
  kind TEXT NOT NULL,
  stored_name TEXT NOT NULL UNIQUE,
  description TEXT NOT NULL DEFAULT '',
  created_at INTEGER NOT NULL
);
CREATE INDEX files_by_user_and_kind ON files(user_id, kind, id);
