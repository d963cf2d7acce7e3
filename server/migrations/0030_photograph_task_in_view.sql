-- The kind of photograph task (the week's or the flare's) whose photographs the participant's
-- phone read or sent last: its hub, capture screens and reviews read them as the participant takes
-- them, so an estimate sent without naming its task (by a phone that knows no such header) belongs
-- to the task of that kind.
CREATE TABLE photograph_task_in_view (
  user_id INTEGER PRIMARY KEY REFERENCES users(id),
  flare INTEGER NOT NULL
);
