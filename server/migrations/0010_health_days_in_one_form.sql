-- A day of health data is kept under its date alone, "2026-12-12": a date kept with blanks around
-- it or a time after it joins the day it names, the newest upload of that day kept. A date that
-- names no day this way stays as it was.
-- A day sent again took its own spelling's row in place, keeping that row's id and time, so
-- neither tells which spelling was written last. A day's measures only grow as the phone counts
-- it, so the newest upload is the one with the most steps (then exercise, move, stand and sleep);
-- of equal ones, the row kept last.
CREATE TEMP TABLE health_days AS
SELECT id, user_id, substr(trim(json_extract(fields, '$.date'), char(32, 9, 10, 13)), 1, 10) AS day,
       CAST(json_extract(fields, '$.steps') AS INTEGER) AS steps,
       CAST(json_extract(fields, '$.exercise') AS INTEGER) AS exercise,
       CAST(json_extract(fields, '$.move') AS INTEGER) AS move,
       CAST(json_extract(fields, '$.stand') AS INTEGER) AS stand,
       CAST(json_extract(fields, '$.time') AS INTEGER) AS sleep
FROM records
WHERE kind = 'health' AND json_valid(fields)
  AND (trim(json_extract(fields, '$.date'), char(32, 9, 10, 13)) GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'
       OR trim(json_extract(fields, '$.date'), char(32, 9, 10, 13)) GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9][ T]*');
CREATE TEMP TABLE newest_health_days AS
SELECT id FROM (
  SELECT id, ROW_NUMBER() OVER (PARTITION BY user_id, day
                                ORDER BY COALESCE(steps, 0) DESC, COALESCE(exercise, 0) DESC, COALESCE(move, 0) DESC,
                                         COALESCE(stand, 0) DESC, COALESCE(sleep, 0) DESC, id DESC) AS rank
  FROM health_days)
WHERE rank = 1;
DELETE FROM records WHERE id IN (SELECT id FROM health_days WHERE id NOT IN (SELECT id FROM newest_health_days));
UPDATE records SET fields = json_set(fields, '$.date', (SELECT day FROM health_days WHERE health_days.id = records.id))
WHERE id IN (SELECT id FROM health_days) AND json_extract(fields, '$.date') != (SELECT day FROM health_days WHERE health_days.id = records.id);
DROP TABLE newest_health_days;
DROP TABLE health_days;
