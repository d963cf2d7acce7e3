-- How often wrong passwords came from each caller's address within its current window, whatever
-- account they named: past the bound, sign-ins from that address wait for the window's end.
CREATE TABLE address_bounds (
  address TEXT NOT NULL,
  what TEXT NOT NULL,
  window_start INTEGER NOT NULL,
  count INTEGER NOT NULL,
  PRIMARY KEY (address, what)
);
