-- A day of health data is kept under its date alone, "2026-12-12": a date kept with blanks around
-- it or a time after it joins the day it names, the newest upload of that day kept. A date that
-- names no day this way stays as it was.
CREATE TEMP TABLE health_days AS
SELECT id, user_id, substr(trim(json_extract(fields, '$.date'), char(32, 9, 10, 13)), 1, 10) AS day
FROM records
WHERE kind = 'health' AND json_valid(fields)
  AND (trim(json_extract(fields, '$.date'), char(32, 9, 10, 13)) GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'
       OR trim(json_extract(fields, '$.date'), char(32, 9, 10, 13)) GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9][ T]*');
DELETE FROM records WHERE id IN (
  SELECT id FROM health_days WHERE id NOT IN (SELECT MAX(id) FROM health_days GROUP BY user_id, day));
UPDATE records SET fields = json_set(fields, '$.date', (SELECT day FROM health_days WHERE health_days.id = records.id))
WHERE id IN (SELECT id FROM health_days) AND json_extract(fields, '$.date') != (SELECT day FROM health_days WHERE health_days.id = records.id);
DROP TABLE health_days;
