-- Wrong passwords and reset mails, counted by who they came from: an account, a caller's
-- address, or an account as asked from one address. Past a bound the holder waits, longer each
-- time it reaches the bound again, until a day passes with nothing counted.
CREATE TABLE growing_bounds (
  holder TEXT NOT NULL,
  what TEXT NOT NULL,
  count INTEGER NOT NULL,
  strikes INTEGER NOT NULL,
  waits_until INTEGER NOT NULL,
  last_counted INTEGER NOT NULL,
  PRIMARY KEY (holder, what)
);
-- The addresses from which each account's owner has entered a verification code.
CREATE TABLE known_addresses (
  user_id INTEGER NOT NULL REFERENCES users(id),
  address TEXT NOT NULL,
  PRIMARY KEY (user_id, address)
);
-- The hour-long waits of before are counted afresh under the new bounds.
DELETE FROM account_bounds WHERE what IN ('wrongPassword', 'resetMail');
DROP TABLE address_bounds;
