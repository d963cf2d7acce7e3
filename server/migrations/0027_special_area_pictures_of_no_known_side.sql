-- The upgrade that gave the special area two sides filed a picture as the front whenever its record
-- did not say "special_back_body". A back retaken from the screening review before that upgrade
-- said the area's name or nothing, so it may lie among the fronts. A picture filed as the front
-- whose record does not name the front is kept under the area's name alone: its side is not
-- known, and no photograph of either side takes its place.
UPDATE files SET description = 'Special Areas of Interest'
WHERE kind = 'partImage' AND description = 'Special Areas of Interest (front)'
  AND NOT EXISTS (
    SELECT 1 FROM records
    WHERE records.user_id = files.user_id AND records.kind = 'partImage'
      AND CASE WHEN json_valid(records.fields) THEN json_extract(records.fields, '$.partImage') END = files.stored_name
      AND CASE WHEN json_valid(records.fields) THEN json_extract(records.fields, '$.description') END
          IN ('special_front_body', 'Special Areas of Interest (front)'));
