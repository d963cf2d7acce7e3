-- How often each account was sent a verification code, entered a wrong one or was mailed a
-- reset link within its current window: past a bound, the account waits for the window's end.
CREATE TABLE account_bounds (
  user_id INTEGER NOT NULL REFERENCES users(id),
  what TEXT NOT NULL,
  window_start INTEGER NOT NULL,
  count INTEGER NOT NULL,
  PRIMARY KEY (user_id, what)
);
