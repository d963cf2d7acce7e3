-- A participant's health data is kept one record a day: an upload of a day already kept takes
-- its place. Earlier uploads of the same day leave the newest.
DELETE FROM records
WHERE kind = 'health' AND json_valid(fields) AND json_extract(fields, '$.date') IS NOT NULL
  AND id NOT IN (SELECT MAX(id) FROM records WHERE kind = 'health' AND json_valid(fields)
                 GROUP BY user_id, json_extract(fields, '$.date'));
CREATE UNIQUE INDEX health_record_per_day ON records(user_id, json_extract(fields, '$.date')) WHERE kind = 'health';

-- The links of password-reset mails: each opens one change of one account's password until it
-- expires, and is kept only as its digest.
CREATE TABLE password_resets (
  token_digest TEXT PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id),
  expires_at INTEGER NOT NULL
);
