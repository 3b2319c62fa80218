-- Harbour Books Order Processing: the design in SAMPLE/DESIGN.DB. It is loaded after DESIGN.SQL.
-- Ids repeat the reference numbers wherever a record has one.

BEGIN;

INSERT INTO lds_diagram (id, name) VALUES (1, 'ORDER_PROCESSING'), (2, 'STOCK_CONTROL');

INSERT INTO entity (id, lds_id, ref, name, volume_period, records, insertions, amendments, deletions) VALUES
  (1, 1, 1, 'CUSTOMER',       'MONTH', '12000',  '250',  '400',  '30'),
  (2, 1, 2, 'SALES_ORDER',    'WEEK',  '45000',  '900',  '350',  '850'),
  (3, 1, 3, 'ORDER_LINE',     'WEEK',  '140000', '2800', '600',  '2650'),
  (4, 1, 4, 'BOOK',           'MONTH', '28000',  '320',  '1500', '280'),
  (5, 1, 5, 'INVOICE',        'WEEK',  '52000',  '950',  '900',  '900'),
  (6, 2, 6, 'PUBLISHER',      'YEAR',  '340',    '25',   '60',   '15'),
  (7, 2, 7, 'PURCHASE_ORDER', 'WEEK',  '2600',   '50',   '45',   '48'),
  (8, 2, 8, 'PURCHASE_LINE',  'WEEK',  '31000',  '620',  '580',  '600'),
  (9, 2, 9, 'STOCK_ITEM',     'DAY',   '19500',  '12',   '640',  '10');

INSERT INTO relationship (id, lds_id, ref, name, master_id, detail_id, volume_min, volume_max,
                          volume_average, volume_comment, role, optional, one_to_one,
                          master_group, detail_group) VALUES
  (1, 1, 1, 'PLACES',            1, 2, '0', '400', '4',   'Schools and libraries order every week', 'BUYER',       'N', 'N', 0, 0),
  (2, 1, 2, 'CONSISTS_OF',       2, 3, '1', '99',  '3',   'Reading lists make the longest orders',  'ORDER',       'N', 'N', 0, 0),
  (3, 1, 3, 'IS_ORDERED_ON',     4, 3, '0', '900', '5',   'Half of the titles sell once a year',    'TITLE',       'N', 'N', 0, 0),
  (4, 1, 4, 'IS_BILLED_BY',      2, 5, '0', '5',   '1',   'One invoice for each parcel',            'ORDER',       'Y', 'N', 0, 1),
  (5, 1, 5, 'IS_HEAD_OFFICE_OF', 1, 1, '0', '60',  '0',   'Library services and chains only',       'HEAD OFFICE', 'Y', 'N', 0, 0),
  (6, 2, 6, 'RECEIVES',          6, 7, '0', '150', '8',   '',                                       'SUPPLIER',    'N', 'N', 0, 0),
  (7, 2, 7, 'LISTS',             7, 8, '1', '200', '12',  '',                                       'ORDER',       'N', 'N', 0, 0),
  (8, 2, 8, 'IS_RESTOCKED_BY',   9, 8, '0', '50',  '2',   'Set books are restocked every term',     'STOCK',       'N', 'N', 2, 0);

INSERT INTO data_item (id, ref, length, format, picture, valid_min, valid_max,
                       justified, rounded, packed, signed) VALUES
  (1,  1,  6,  'NUMERIC',         '9(6)',     '100000',   '999999',   'N', 'N', 'N', 'N'),
  (2,  2,  40, 'ALPHANUMERIC',    'X(40)',    '',         '',         'N', 'N', 'N', 'N'),
  (3,  3,  35, 'ALPHANUMERIC',    'X(35)',    '',         '',         'N', 'N', 'N', 'N'),
  (4,  4,  25, 'ALPHANUMERIC',    'X(25)',    '',         '',         'N', 'N', 'N', 'N'),
  (5,  5,  8,  'ALPHANUMERIC',    'X(8)',     '',         '',         'N', 'N', 'N', 'N'),
  (6,  6,  15, 'ALPHANUMERIC',    'X(15)',    '',         '',         'Y', 'N', 'N', 'N'),
  (7,  7,  9,  'MONEY',           'S9(7)V99', '',         '',         'N', 'Y', 'Y', 'Y'),
  (8,  8,  4,  'PERCENTAGE',      '99V99',    '0',        '45',       'N', 'Y', 'Y', 'N'),
  (9,  9,  8,  'DATE (YYYYMMDD)', '9(8)',     '19800101', '20991231', 'N', 'N', 'N', 'N'),
  (10, 10, 7,  'NUMERIC',         '9(7)',     '1',        '9999999',  'N', 'N', 'N', 'N'),
  (11, 11, 1,  'CODE',            'X',        'A',        'Z',        'N', 'N', 'N', 'N'),
  (12, 12, 3,  'NUMERIC',         '999',      '1',        '200',      'N', 'N', 'N', 'N'),
  (13, 13, 13, 'NUMERIC',         '9(13)',    '',         '',         'N', 'N', 'N', 'N'),
  (14, 14, 5,  'NUMERIC',         '9(5)',     '0',        '20000',    'N', 'N', 'Y', 'N'),
  (15, 15, 60, 'ALPHANUMERIC',    'X(60)',    '',         '',         'N', 'N', 'N', 'N'),
  (16, 16, 7,  'NUMERIC',         '9(7)',     '1',        '9999999',  'N', 'N', 'N', 'N'),
  (17, 17, 4,  'ALPHANUMERIC',    'X(4)',     '',         '',         'N', 'N', 'N', 'N');

INSERT INTO data_item_name (id, item_id, name) VALUES
  (1, 1, 'CUSTOMER_NUMBER'), (2, 2, 'NAME'), (3, 3, 'ADDRESS_LINE'), (4, 4, 'TOWN'),
  (5, 5, 'POSTCODE'), (6, 6, 'TELEPHONE'), (7, 7, 'AMOUNT'), (8, 8, 'DISCOUNT'), (9, 9, 'DATE'),
  (10, 10, 'ORDER_NUMBER'), (11, 11, 'STATUS'), (12, 12, 'LINE_NUMBER'), (13, 13, 'ISBN'),
  (14, 14, 'QUANTITY'), (15, 15, 'TITLE'), (16, 16, 'INVOICE_NUMBER'), (17, 17, 'PUBLISHER_CODE'),
  -- Synonyms.
  (18, 1, 'ACCOUNT_NUMBER'), (19, 13, 'BOOK_NUMBER'), (20, 13, 'STOCK_NUMBER'), (21, 7, 'PRICE');

INSERT INTO entity_item (entity_id, name_id, qualifier, key_flag, code, optional_flag, usage) VALUES
  (1, 1,  '',             'Y', '',  'N', 'Given out when the account is opened'),
  (1, 2,  '',             'N', '',  'N', 'As it is to stand on invoices'),
  (1, 2,  'CONTACT',      'N', '',  'Y', 'Whom to ask for at a school, library or shop'),
  (1, 3,  'INVOICE 1',    'N', '',  'N', 'House and street'),
  (1, 3,  'INVOICE 2',    'N', '',  'Y', 'District'),
  (1, 4,  'INVOICE',      'N', '',  'N', 'Post town'),
  (1, 5,  'INVOICE',      'N', '',  'N', 'Used to sort the monthly statements'),
  (1, 3,  'DELIVERY 1',   'N', '',  'Y', 'Only where parcels go to another address'),
  (1, 3,  'DELIVERY 2',   'N', '',  'Y', 'District'),
  (1, 4,  'DELIVERY',     'N', '',  'Y', 'Post town'),
  (1, 5,  'DELIVERY',     'N', '',  'Y', 'Decides the carrier and the charge for carriage'),
  (1, 6,  'DAY',          'N', '',  'Y', 'For questions about an order'),
  (1, 6,  'EVENING',      'N', '',  'Y', 'Private customers only'),
  (1, 7,  'CREDIT LIMIT', 'N', '',  'N', 'Zero for a customer who pays with the order'),
  (1, 7,  'BALANCE',      'N', 'D', 'N', 'The sum of the unpaid invoices'),
  (1, 8,  '',             'N', '',  'N', 'Agreed for the trade, for schools and for libraries'),
  (1, 9,  'OPENED',       'N', '',  'N', 'The day on which the account was opened'),
  (1, 9,  'LAST ORDER',   'N', 'D', 'Y', 'An account is closed after three years without an order'),
  (1, 11, '',             'N', '',  'N', 'A active, S stopped, C closed'),
  (1, 18, 'HEAD OFFICE',  'N', 'F', 'Y', 'The account that pays for this one'),
  (2, 10, '',             'Y', '',  'N', 'Printed on the acknowledgement'),
  (2, 1,  '',             'N', 'F', 'N', 'Who placed the order'),
  (2, 9,  'RECEIVED',     'N', '',  'N', 'Orders are served in this sequence'),
  (2, 11, '',             'N', '',  'N', 'O open, H held for credit, D despatched'),
  (3, 10, '',             'Y', 'F', 'N', 'The order that the line belongs to'),
  (3, 12, '',             'Y', '',  'N', 'Counts from 1 within the order'),
  (3, 19, '',             'N', 'F', 'N', 'The title ordered'),
  (3, 14, 'ORDERED',      'N', '',  'N', 'Copies asked for'),
  (3, 14, 'DESPATCHED',   'N', '',  'N', 'The rest is on back order'),
  (4, 13, '',             'Y', '',  'N', 'Each edition and binding has its own'),
  (4, 15, '',             'N', '',  'N', 'As on the title page'),
  (4, 2,  'AUTHOR',       'N', '',  'Y', 'Surname first'),
  (4, 21, 'RETAIL',       'N', '',  'N', 'Before any discount'),
  (5, 16, '',             'Y', '',  'N', 'An unbroken sequence'),
  (5, 10, '',             'N', 'F', 'N', 'The order that is billed'),
  (5, 9,  'ISSUED',       'N', '',  'N', 'Payment is due thirty days later'),
  (5, 7,  'TOTAL',        'N', 'D', 'N', 'Goods less discount, plus carriage'),
  (6, 17, '',             'Y', '',  'N', 'Our own short name'),
  (6, 2,  '',             'N', '',  'N', 'The trading name'),
  (6, 8,  'TRADE',        'N', '',  'N', 'Off the retail price'),
  (7, 10, 'PURCHASE',     'Y', '',  'N', 'Quoted on the delivery note'),
  (7, 17, '',             'N', 'F', 'N', 'Who is to supply the books'),
  (7, 9,  'SENT',         'N', '',  'Y', 'Empty until the minimum order value is reached'),
  (8, 10, 'PURCHASE',     'Y', 'F', 'N', 'The order that the line belongs to'),
  (8, 20, '',             'Y', 'F', 'N', 'The title wanted'),
  (8, 14, '',             'N', '',  'N', 'Copies still to come'),
  (9, 20, '',             'Y', '',  'N', 'On the shelf label'),
  (9, 14, 'ON HAND',      'N', '',  'N', 'Checked at the January stocktaking'),
  (9, 14, 'REORDER LEVEL', 'N', '', 'Y', 'Empty for a title that is bought to order only');

INSERT INTO description (entity_id, text) VALUES
  (1, 'A person, school, library or shop that has an account with'),
  (1, 'Harbour Books. Sales over the counter need no account.'),
  (1, ''),
  (1, 'A branch has an account of its own for its deliveries, but is'),
  (1, 'billed through its head office and shares that credit limit.'),
  (2, 'A request for books that came by post or by telephone. It is kept'),
  (2, 'for a year after its last parcel has left.'),
  (3, 'One title of a sales order.'),
  (4, 'An edition that can be ordered, whether it is in stock or not.'),
  (5, 'The bill that travels with a parcel.'),
  (6, 'A firm that books are bought from.'),
  (7, 'The titles wanted from one publisher, collected over a week.'),
  (8, 'One title of a purchase order.'),
  (9, 'A title that has a place on the warehouse shelves.');

INSERT INTO description (relationship_id, text) VALUES
  (1, 'Every order is placed by one customer, who may be a branch.'),
  (4, 'An order that is sent in several parcels has several invoices.'),
  (5, 'A head office pays for its branches. A branch cannot have'),
  (5, 'branches of its own.'),
  (8, 'A line is added when the stock falls below its reorder level.');

INSERT INTO description (item_id, text) VALUES
  (1, 'Identifies an account. The last digit is a check digit.'),
  (7, 'Pounds and pence. A credit is negative.'),
  (13, 'The standard book number without its hyphens. The warehouse'),
  (13, 'calls it the stock number.');

INSERT INTO dfd_set (id, name) VALUES (1, 'SALES'), (2, 'PURCHASING');

INSERT INTO data_store (id, dfd_set_id, ref, name, type) VALUES
  (1, 1, 'D1', 'CUSTOMERS', 'D'),
  (2, 1, 'D2', 'ORDERS', 'D'),
  (3, 1, 'D3', 'CATALOGUE', 'D'),
  (4, 1, 'M1', 'ORDER_FORMS', 'M'),
  (5, 2, 'D1', 'STOCK', 'D'),
  (6, 2, 'D2', 'PURCHASES', 'D');

INSERT INTO store_entity (store_id, entity_id) VALUES
  (1, 1), (2, 2), (2, 3), (2, 5), (3, 4), (3, 9), (3, 6), (5, 9), (5, 4), (6, 7), (6, 8), (6, 6);

INSERT INTO process_name (id, name) VALUES
  (1, 'Run the bookshop'), (2, 'Take order'), (3, 'Check credit'), (4, 'Despatch books'),
  (5, 'Buy stock'), (6, 'Reorder titles'), (7, 'Receive delivery');

INSERT INTO process (id, name_id, ref) VALUES
  (1, 1, '0'), (2, 2, '1'), (3, 3, '1.1'), (4, 4, '2'), (5, 5, '3'), (6, 6, '3.1'), (7, 7, '3.2');

INSERT INTO external_source (id, name) VALUES (1, 'CUSTOMER'), (2, 'PUBLISHER');

INSERT INTO dataflow (id, dfd_set_id, ref, name, type) VALUES
  (1, 1, 1, 'CUSTOMER_ORDER', 'D'),
  (2, 1, 2, 'CREDIT_STATUS', 'D'),
  (3, 1, 3, 'ACCEPTED_ORDER', 'D'),
  (4, 1, 4, 'PARCEL', 'P'),
  (5, 2, 5, 'LOW_STOCK', 'D'),
  (6, 2, 6, 'PURCHASE_ORDER', 'D'),
  (7, 2, 7, 'DELIVERY', 'P');

INSERT INTO flow_instance (flow_id, on_process_id, from_process_id, from_source_id, from_store_id,
                           to_process_id, to_source_id, to_store_id) VALUES
  (1, 1, NULL, 1,    NULL, 2,    NULL, NULL),
  (1, 2, NULL, 1,    NULL, 3,    NULL, NULL),
  (2, 2, NULL, NULL, 1,    3,    NULL, NULL),
  (3, 1, 2,    NULL, NULL, NULL, NULL, 2),
  (3, 1, NULL, NULL, 2,    4,    NULL, NULL),
  (4, 1, 4,    NULL, NULL, NULL, 1,    NULL),
  (5, 5, NULL, NULL, 5,    6,    NULL, NULL),
  (6, 5, 6,    NULL, NULL, NULL, 2,    NULL),
  (6, 5, 6,    NULL, NULL, NULL, NULL, 6),
  (7, 5, NULL, 2,    NULL, 7,    NULL, NULL);

INSERT INTO system_default (key, value) VALUES
  ('ADLDS', 'ORDER_PROCESSING'), ('ADENT', 'CUSTOMER'), ('ADDFD', 'SALES'), ('ADDAS', 'CUSTOMERS');

COMMIT;
